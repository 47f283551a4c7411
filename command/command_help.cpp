// The text of dbfmt --help: its opening and examples here, its options
// from the table (option_table.cpp), each wrapped to the terminal's 80
// columns.  The manual page (docs/command.md) is held to the same options
// by tests/command/cli_docs_test.py; the bash completion reads them from
// this text.
#include <string>

#include "command_line.h"
#include "option_table.h"

namespace dbfmt_cli {

namespace {

constexpr std::size_t kWidth = 80;
constexpr std::size_t kHelpColumn = 20;  // where an option's text starts

// The first screen: what the command does, and how it is run.
const char* const kOpening =
    "Usage: dbfmt convert INPUT [options] [--dbf OUT] [--csv OUT] [--txt OUT]\n"
    "       dbfmt --help | --version\n"
    "\n"
    "Converts a CSV file (RFC 4180; \"-\" reads standard input) or a dBASE table\n"
    "into a dBASE III table (--dbf), a comma-separated file (--csv) and a\n"
    "column-aligned text file (--txt).  Give at least one of the three (each may\n"
    "be given again, for another file); OUT \"-\" is standard output.\n"
    "\n"
    "Examples:\n"
    "  dbfmt convert parts.csv --dbf parts.dbf\n"
    "  dbfmt convert parts.csv --dbf out/parts.dbf --csv out/parts.csv\n"
    "  dbfmt convert plain.csv --schema 'NAME:C,QTY:N,DAY:D' --dbf plain.dbf\n"
    "  dbfmt convert export.csv --null NA --encoding cp1252 --dbf export.dbf\n"
    "  dbfmt convert export.csv --input-encoding cp1252 --delimiter ';' \\\n"
    "      --skip-lines 1 --decimal-comma --dbf export.dbf\n"
    "  dbfmt convert model.csv --rename =ROW --select 1-64 --null NA --dbf model.dbf\n"
    "  dbfmt convert counts.csv --skip-lines 1 --no-header --dbf counts.dbf\n"
    "  dbfmt convert ledger.csv --schema 'NAME:C(40),AMOUNT:N(12,2)' --plan\n"
    "  some-report | dbfmt convert - --all-text --txt report.txt\n"
    "  dbfmt convert ledger.csv --layout-from legacy.dbf --rename NAME=CUSTOMER \\\n"
    "      --dbf out.dbf\n"
    "  dbfmt convert orders.dbf --join-lines --csv orders.csv --quiet\n"
    "  dbfmt convert old.dbf --encoding utf-8 --dbf new.dbf\n"
    "\n"
    "The first row names the fields (with --no-header it is data, and the fields\n"
    "are F1, F2, ...).  Each field's type comes from the header (NAME:C,QTY:N),\n"
    "from --schema, else from the data (--all-text makes such fields C):\n"
    "  C  text                      D  date: YYYY-MM-DD, YYYYMMDD or MM/DD/YYYY\n"
    "  N  number: 12, -3.5, 1.25e3  T  time: HH:MM:SS, HH:MM:SS.hh or HHMMSShh\n"
    "  F  number, as N              L  logical: T/F, Y/N, true/false, yes/no, 1/0\n"
    "\n"
    "A dBASE table (a name ending in .dbf, or --from dbase: dBASE III, IV and 5,\n"
    "FoxPro 2, Visual FoxPro, with its .dbt or .fpt memo file) gives its fields,\n"
    "types and widths itself; its texts are decoded from the code page that byte\n"
    "29, else a .cpg file beside it, else --input-encoding names.  Deleted records\n"
    "are skipped and counted.\n";

const char* const kClosing =
    "\n"
    "An empty cell is a missing value, in a field of any type.  The whole input\n"
    "is checked before any file is written; on an error no file is written.\n"
    "\n"
    "Exit status: 0 done, 1 bad input, 2 bad usage, 3 a file could not be written.\n"
    "The manual page tells the rest: man dbfmt (docs/command.md in the sources).\n";

// "  --schema SPEC     field types by name, ..." wrapped at kWidth, the
// text's lines under one another from kHelpColumn.
std::string OptionLines(const OptionSpec& option) {
    std::string line =
        std::string("  ") + option.name + (option.value ? std::string(" ") + option.value : "");
    line += line.size() + 2 <= kHelpColumn ? std::string(kHelpColumn - line.size(), ' ') : "  ";
    std::string lines;
    const std::string help = option.help;
    bool line_empty = true;  // no word of the text on it yet
    for (std::size_t at = 0; at < help.size();) {
        std::size_t end = help.find(' ', at);
        if (end == std::string::npos) end = help.size();
        const std::string word = help.substr(at, end - at);
        if (!line_empty && line.size() + 1 + word.size() > kWidth) {
            lines += line + "\n";
            line = std::string(kHelpColumn, ' ');
            line_empty = true;
        }
        line += (line_empty ? "" : " ") + word;
        line_empty = false;
        at = end + 1;
    }
    return lines + line + "\n";
}

}  // namespace

std::string HelpText() {
    static const struct {
        OptionGroup group;
        const char* heading;
    } kGroups[] = {{OptionGroup::kConversion, "Options:"},
                   {OptionGroup::kInput, "Inputs and layouts:"},
                   {OptionGroup::kOutput, "Outputs:"}};
    std::string text = kOpening;
    for (const auto& group : kGroups) {
        text += std::string("\n") + group.heading + "\n";
        for (std::size_t i = 0; i < kOptionCount; ++i) {
            if (kOptionTable[i].group == group.group) text += OptionLines(kOptionTable[i]);
        }
    }
    return text + kClosing;
}

}  // namespace dbfmt_cli
