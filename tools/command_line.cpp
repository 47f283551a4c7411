/*
 * Turns the program's arguments into an Options value, or into a sentence in error with a false
 * result. ParseCommandLine settles help, version and unknown commands from argv[1] and hands the
 * rest to ParseConvert, which walks the arguments from argv[2] on. There each option that takes a
 * value is offered to TakeValue in turn, which moves the shared index when the value is an
 * argument of its own. The outputs are checked after the whole walk, because the input may be
 * named after them. That check asks the system for file identities, so it also finds one file
 * under two spellings.
 */
#include "command_line.h"

#include <cstring>

#include "system.h"

namespace dbfmt_cli {

// No parsing code reads this text: an option, code page or exit status changed elsewhere has to be
// changed here by hand.
const char* const kHelpText =
    "Usage: dbfmt convert INPUT [options] [--dbf OUT] [--csv OUT] [--txt OUT]\n"
    "       dbfmt --help | --version\n"
    "\n"
    "Converts a CSV file (RFC 4180; \"-\" reads standard input) into a dBASE III\n"
    "table (--dbf), a comma-separated file (--csv) and a column-aligned text\n"
    "file (--txt).  Give at least one of the three; OUT \"-\" is standard output.\n"
    "\n"
    "The first row names the fields.  Each field's type comes from the header\n"
    "(NAME:C,QTY:N,DAY:D), from --schema, or, with --infer, from the data:\n"
    "  C  text                      D  date: YYYY-MM-DD, YYYYMMDD or MM/DD/YYYY\n"
    "  N  number: 12, -3.5, 1.25e3  T  time: HH:MM:SS, HH:MM:SS.hh or HHMMSShh\n"
    "  F  number, as N              L  logical: T/F, Y/N, true/false, yes/no, 1/0\n"
    "\n"
    "Options:\n"
    "  --schema SPEC     field types by name, as NAME:C,QTY:N; they replace the header's\n"
    "  --infer           fields still without a type get N when every value is a number,\n"
    "                    else D when every value is a date, T when every value is a\n"
    "                    time, L when every value is a logical word, else C\n"
    "  --null TEXT       cells equal to TEXT are missing values too (repeatable)\n"
    "  --rename OLD=NEW  the field OLD is named NEW in every output (repeatable)\n"
    "  --join-lines      a line break inside a value becomes one space\n"
    "  --encoding NAME   names and texts converted from UTF-8 to cp1252, cp850, cp437,\n"
    "                    iso-8859-1 or utf-8; the dBASE file gets a .cpg file beside it\n"
    "  --strict          a warning (a name or text cut for the dBASE file) is an error\n"
    "  --dbf OUT         write the dBASE III table to OUT\n"
    "  --csv OUT         write the comma-separated file to OUT\n"
    "  --txt OUT         write the column-aligned text file to OUT\n"
    "  --help            show this text\n"
    "  --version         show the library's version\n"
    "\n"
    "An empty cell is a missing value, in a field of any type.  The whole input\n"
    "is checked before any file is written; on an error no file is written.\n"
    "\n"
    "Examples:\n"
    "  dbfmt convert parts.csv --dbf parts.dbf\n"
    "  dbfmt convert parts.csv --dbf out/parts.dbf --csv out/parts.csv --txt out/parts.txt\n"
    "  dbfmt convert plain.csv --schema 'NAME:C,QTY:N,DAY:D' --dbf plain.dbf\n"
    "  dbfmt convert export.csv --infer --null NA --encoding cp1252 --dbf export.dbf\n"
    "  some-report | dbfmt convert - --infer --txt report.txt\n"
    "\n"
    "Exit status: 0 done, 1 bad input, 2 bad usage, 3 a file could not be written.\n";

namespace {

// Matches "--name VALUE" and "--name=VALUE"; advances i past the value.
bool TakeValue(const char* name, int argc, const char* const* argv, int& i, std::string& value,
               std::string& error, bool& matched) {
    // The result is false only when the option is there but its value is not. Another option gives
    // true with matched false, so a caller tests the result first and matched second.
    const std::size_t length = std::strlen(name);
    const char* arg = argv[i];
    matched = false;
    if (std::strncmp(arg, name, length) != 0) return true;
    // For "--dbf=out.dbf" the value starts after 5 + 1 characters. "--dbf=" gives an empty value,
    // which is accepted here and refused later by CheckOutputs.
    if (arg[length] == '=') {
        matched = true;
        value = arg + length + 1;
        return true;
    }
    // The argument merely begins with the name, as "--nullable" begins with "--null", so it is a
    // different option.
    if (arg[length] != '\0') return true;
    matched = true;
    if (i + 1 >= argc) {
        error = std::string(name) + " needs a value";
        return false;
    }
    // The next argument is taken whatever it looks like, so "--csv -" works, and "--csv --strict"
    // names a file "--strict". Moving i keeps the caller's loop from reading the value again as an
    // input or option.
    value = argv[++i];
    return true;
}

// Equal spellings need no system call. Otherwise both paths must be identified; when either
// Identify gives a result other than 0, the paths count as different.
bool SameFile(const std::string& a, const std::string& b) {
    if (a == b) return true;
    sys::FileIdentity first, second;
    return sys::Identify(a, first) == 0 && sys::Identify(b, second) == 0 && first == second;
}

// Catches a redirection such as "dbfmt convert - --csv parts.csv < parts.csv", where the input has
// no name to compare and writing the output would overwrite what is being read.
bool IsStandardInput(const std::string& path) {
    sys::FileIdentity input, output;
    return sys::IdentifyStandardInput(input) == 0 && sys::Identify(path, output) == 0 && input == output;
}

// Every file the run writes, the .cpg file beside a dBASE file included.
std::vector<std::string> WrittenPaths(const Options& options) {
    // "--dbf a.dbf --csv a.csv" gives a.dbf, its code page file and a.csv, in that order. The code
    // page file is listed whether or not --encoding is given, so its name is reserved in both
    // cases.
    std::vector<std::string> paths;
    for (const OutputRequest& output : options.outputs) {
        paths.push_back(output.path);
        if (output.kind == OutputKind::kDbase && output.path != "-")
            paths.push_back(CodePageFilePath(output.path));
    }
    return paths;
}

// Needs options.input as well as the outputs, so it runs once all arguments are read. It stops at
// the first fault.
bool CheckOutputs(const Options& options, std::string& error) {
    if (options.outputs.empty()) {
        error = "nothing to write: give at least one of --dbf, --csv and --txt";
        return false;
    }
    const std::vector<std::string> paths = WrittenPaths(options);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::string& path = paths[i];
        // Tested before the comparisons below, which hand the name to the system.
        if (path.empty()) {
            error = "an output file name is empty";
            return false;
        }
        if (path != "-" && options.input != "-" && SameFile(path, options.input)) {
            error = path + " is the input file; write the output to another file";
            return false;
        }
        if (path != "-" && options.input == "-" && IsStandardInput(path)) {
            error = path + " is the input file (standard input); write the output to another file";
            return false;
        }
        // Comparing each path with the earlier ones covers every pair once, the code page files
        // among them.
        for (std::size_t j = 0; j < i; ++j) {
            if (WritesStandardOutput(path) && WritesStandardOutput(paths[j])) {
                error = "standard output (-) is named for two outputs; one output at most goes there";
                return false;
            }
            // "-" is left out because it stands for a stream; Identify would look for a file of
            // that name.
            if (path != "-" && paths[j] != "-" && SameFile(path, paths[j])) {
                error = path == paths[j]
                            ? path + " is named for two outputs"
                            : path + " and " + paths[j] + " are the same file, named for two outputs";
                return false;
            }
        }
    }
    return true;
}

// An option that takes one value, given again, is a mistake to tell, not
// a choice to make silently.
bool FirstTime(const char* name, std::vector<std::string>& given, std::string& error) {
    // ParseConvert asks this for --schema and --encoding. --null, --rename and the three outputs
    // do not pass through here, so each of them may be repeated.
    for (const std::string& earlier : given) {
        if (earlier == name) {
            error = std::string(name) + " is given twice; give it once";
            return false;
        }
    }
    given.emplace_back(name);
    return true;
}

bool ParseRename(const std::string& value, ConversionOptions& conversion, std::string& error) {
    // The first equals sign divides: "a=b=c" renames a to "b=c", and "=ID" names the column whose
    // header cell is empty. "a=" is refused, since NEW would be empty.
    const std::size_t equals = value.find('=');
    // OLD may be empty: R writes a header cell "" over its row names.
    if (equals == std::string::npos || equals + 1 == value.size()) {
        error = "--rename: \"" + value + "\" is not of the form OLD=NEW";
        return false;
    }
    conversion.renames.emplace_back(value.substr(0, equals), value.substr(equals + 1));
    return true;
}

bool ParseConvert(int argc, const char* const* argv, Options& options, std::string& error) {
    static const struct {
        const char* name;
        OutputKind kind;
    } kOutputs[] = {
        {"--dbf", OutputKind::kDbase}, {"--csv", OutputKind::kDelimited}, {"--txt", OutputKind::kColumns}};
    bool have_input = false;
    bool options_ended = false;
    std::vector<std::string> given;  // the options of one value seen so far
    // argv[0] is the program and argv[1] the command, already matched by ParseCommandLine.
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        // A lone "-" is standard input, not an option. After "--" every argument is an input, so a
        // file named "-x.csv" can be given.
        if (options_ended || arg == "-" || arg.empty() || arg[0] != '-') {
            if (have_input) {
                error = "more than one input given: " + options.input + " and " + arg;
                return false;
            }
            options.input = arg;
            have_input = true;
            continue;
        }
        if (arg == "--") {
            options_ended = true;
            continue;
        }
        // Returns before the input and outputs are checked, so "dbfmt convert --help" is enough. A
        // mistake in an earlier argument is still reported first.
        if (arg == "--help" || arg == "-h") {
            options.action = Options::Action::kHelp;
            return true;
        }
        // The conditional chooses which of the three flags to set; its last branch is
        // --join-lines, so another flag added to this test needs its own branch.
        if (arg == "--infer" || arg == "--join-lines" || arg == "--strict") {
            (arg == "--infer"    ? options.conversion.infer
             : arg == "--strict" ? options.strict
                                 : options.conversion.join_lines) = true;
            continue;
        }
        // From here on the argument is offered to one option after another. Each TakeValue call
        // resets matched and leaves i alone unless it takes the following argument.
        std::string value;
        bool matched = false;
        if (!TakeValue("--schema", argc, argv, i, value, error, matched)) return false;
        if (matched) {
            if (!FirstTime("--schema", given, error)) return false;
            if (!ParseSchema(value, options.conversion.schema, error)) {
                error = "--schema: " + error;
                return false;
            }
            options.conversion.has_schema = true;
            continue;
        }
        if (!TakeValue("--null", argc, argv, i, value, error, matched)) return false;
        if (matched) {
            // Kept exactly as typed, blanks included; MissingValues compares it with the cells.
            options.conversion.null_texts.push_back(value);
            continue;
        }
        if (!TakeValue("--rename", argc, argv, i, value, error, matched)) return false;
        if (matched) {
            if (!ParseRename(value, options.conversion, error)) return false;
            continue;
        }
        if (!TakeValue("--encoding", argc, argv, i, value, error, matched)) return false;
        if (matched) {
            if (!FirstTime("--encoding", given, error)) return false;
            // A null encoding also means that no conversion was asked for, so an unknown name must
            // end the run here or it would pass as no --encoding at all.
            options.conversion.encoding = FindCodePage(value);
            if (options.conversion.encoding == nullptr) {
                error = "--encoding: unknown code page " + value + "; the code pages are " + kCodePageList;
                return false;
            }
            continue;
        }
        for (const auto& output : kOutputs) {
            if (!TakeValue(output.name, argc, argv, i, value, error, matched)) return false;
            if (matched) {
                options.outputs.push_back({output.kind, value});
                // Turns on the checks that matter to a dBASE file alone: shortened field names and
                // texts too long for a field.
                if (output.kind == OutputKind::kDbase) options.conversion.dbase_output = true;
                break;
            }
        }
        // The break above leaves the inner loop with matched still true; without this test a good
        // output option would be reported as unknown.
        if (matched) continue;
        error = "unknown option " + arg;
        return false;
    }
    if (!have_input) {
        error = "no input given: name a CSV file, or - for standard input";
        return false;
    }
    return CheckOutputs(options, error);
}

}  // namespace

bool ParseCommandLine(int argc, const char* const* argv, Options& options, std::string& error) {
    if (argc < 2) {
        error = "no command given";
        return false;
    }
    const std::string command = argv[1];
    // Returns at once, so arguments after it are not looked at.
    if (command == "--help" || command == "-h" || command == "help") {
        options.action = Options::Action::kHelp;
        return true;
    }
    if (command == "--version") {
        options.action = Options::Action::kVersion;
        return true;
    }
    if (command != "convert") {
        error = "unknown command " + command + " (the command is convert)";
        return false;
    }
    return ParseConvert(argc, argv, options, error);
}

}  // namespace dbfmt_cli
