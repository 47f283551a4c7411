/*
 * Turns the text given with an option into fields of Options, through one table whose rows pair an
 * option's name and help with the function that checks and stores its value. FindOption hands a
 * caller the row of a name; the row's take is then run with the value, the Options being filled
 * and a place for an error message. The setters record what was asked, and main acts on the filled
 * Options once the command line is parsed: it reads the layout template, converts the input and
 * writes the outputs from there. Checks that need the table's data thus have no place here.
 */
#include "option_table.h"

#include "encodings/code_pages.h"
#include "input_options.h"
#include "layout/types/field_types.h"
#include "output/dbase_patches.h"

namespace dbfmt_cli {

namespace {

// ParseSchema writes straight into the conversion's schema, so has_schema is raised after it
// succeeds and not before. Its message does not carry the option's name, which is put in front
// here.
bool SetSchema(const std::string& value, Options& options, std::string& error) {
    if (!ParseSchema(value, options.conversion.schema, error)) {
        error = "--schema: " + error;
        return false;
    }
    options.conversion.has_schema = true;
    return true;
}

// Splits at the first =, so NEW may hold further ones but OLD cannot: A=B=C renames A to B=C. =ID
// gives an empty OLD and is accepted, while A= has nothing after the sign and is refused, as is a
// value without =.
bool SetRename(const std::string& value, Options& options, std::string& error) {
    const std::size_t equals = value.find('=');
    // OLD may be empty: R writes a header cell "" over its row names.
    if (equals == std::string::npos || equals + 1 == value.size()) {
        error = "--rename: \"" + value + "\" is not of the form OLD=NEW";
        return false;
    }
    // Pairs are appended in the order given; whether OLD is a field of the input cannot be known
    // yet, nor is a second pair for the same OLD noticed here.
    options.conversion.renames.emplace_back(value.substr(0, equals), value.substr(equals + 1));
    return true;
}

// Keeps the pointer that FindCodePage returns, not a copy of the page. An encoding left null means
// that the option was not given, which NoteUtf8Dbase relies on, so a failed lookup must return
// before the assignment.
bool SetEncoding(const std::string& value, Options& options, std::string& error) {
    const CodePage* page = FindCodePage(value);
    if (page == nullptr) {
        error = "--encoding: unknown code page " + value + "; the code pages are " + kCodePageList;
        return false;
    }
    // Such a page is found by name like the others, so without this test it would be accepted as
    // an output encoding.
    if (page->input_only) {
        error = "--encoding: " + std::string(page->name) +
                " is read (--input-encoding), not written; give --encoding cp936 for GBK or --encoding "
                "utf-8 for every character";
        return false;
    }
    options.conversion.encoding = page;
    return true;
}

bool SetSubstitute(const std::string& value, Options& options, std::string& error) {
    // The size is tested first, so value[0] exists when it is read. A UTF-8 letter such as é is
    // two bytes and fails on size; a lone byte above 0x7F fails whether char is signed (negative,
    // so below 0x20) or unsigned (above 0x7E). A space, 0x20, passes.
    if (value.size() != 1 || value[0] < 0x20 || value[0] > 0x7E) {
        error = "--substitute: \"" + value + "\" is not one printable ASCII character, such as ?";
        return false;
    }
    options.conversion.substitute = value[0];
    return true;
}

bool SetTextDates(const std::string& value, Options& options, std::string& error) {
    // The words are compared exactly, so ISO in capitals is refused.
    if (value != "us" && value != "iso") {
        error = "--text-dates: \"" + value +
                "\" is no form of dates; give --text-dates iso (YYYY-MM-DD) or --text-dates us (MM/DD/YYYY)";
        return false;
    }
    // Just two words get this far, so one flag holds the choice: false stands for us. A third form
    // would need more than this bool.
    options.iso_text_dates = value == "iso";
    return true;
}

bool SetLayoutFrom(const std::string& value, Options& options, std::string& error) {
    // The template is read before the input, which may be standard input.
    if (value.empty() || value == "-") {
        error = "--layout-from names a dBASE file whose layout the outputs take, such as template.dbf";
        return false;
    }
    // Just the path is kept; a file that is missing or is no dBASE table comes to light in
    // Convert, as bad input and not as bad usage.
    options.conversion.layout_template.path = value;
    return true;
}

// Requests are kept in command-line order, and several may have the same kind. It cannot fail; the
// true it returns lets the rows below return its result as their own.
bool AddOutput(OutputKind kind, const std::string& path, Options& options) {
    options.outputs.push_back({kind, path});
    // Raised once and never lowered, whatever outputs follow: it turns on the dBASE size warning
    // in Convert and the note on UTF-8 tables.
    if (kind == OutputKind::kDbase) options.conversion.dbase_output = true;
    return true;
}

// Each setter of an option of the input's forms, which read the conversion's options alone.
template <bool (*Set)(const std::string&, ConversionOptions&, std::string&)>
bool OfConversion(const std::string& value, Options& options, std::string& error) {
    // Set is a template argument, not a captured value, so each instance is an ordinary function
    // whose address fits OptionSpec::take; a lambda that captured the setter would not convert to
    // that pointer.
    return Set(value, options.conversion, error);
}

// A flag's setter: the option given.
bool Raise(bool& flag) {
    // Setting a flag twice changes nothing, which is why the rows that take no value can be marked
    // repeatable.
    flag = true;
    return true;
}

using Group = OptionGroup;

}  // namespace

// Rows are filled by position: name, value's name, group, repeatable, help, setter. A null value's
// name marks an option without a value, whose setter ignores its first argument. Lambdas here must
// capture nothing, or they would not convert to the take pointer. The extern declaration in the
// header gives this const array external linkage; without it the table would be private to this
// file.
const OptionSpec kOptionTable[] = {
    {"--schema", "SPEC", Group::kConversion, false,
     "field types by name, as NAME:C,QTY:N; they replace the header's; a size pins width and decimals, as "
     "NAME:C(40),AMOUNT:N(12,2): numbers are rounded half away from zero on their digits, texts cut at the "
     "width, each with a warning; the type is the letter after the last colon, and a name with a comma goes "
     "in double quotes, as in CSV: '\"a,b\":N,Price (EUR):N(8,2)'",
     SetSchema},
    {"--infer", nullptr, Group::kConversion, true,
     "(the default) fields still without a type get N when every value is a number, else D when every value "
     "is a date, T when every value is a time, L when every value is a logical word, else C; codes such as "
     "08075 and integers of over 15 digits stay C",
     [](const std::string&, Options& options, std::string&) { return Raise(options.conversion.infer); }},
    {"--all-text", nullptr, Group::kConversion, true,
     "fields still without a type are C (text), their values kept as written",
     [](const std::string&, Options& options, std::string&) { return Raise(options.conversion.all_text); }},
    {"--null", "TEXT", Group::kConversion, true, "cells equal to TEXT are missing values too (repeatable)",
     [](const std::string& value, Options& options, std::string&) {
         // Each use adds a text, so --null x --null y makes both missing values.
         options.conversion.null_texts.push_back(value);
         return true;
     }},
    {"--rename", "OLD=NEW", Group::kConversion, true,
     "the field OLD is named NEW in every output (repeatable); --rename =NAME names an empty header cell",
     SetRename},
    {"--join-lines", nullptr, Group::kConversion, true, "a line break inside a value becomes one space",
     [](const std::string&, Options& options, std::string&) { return Raise(options.conversion.join_lines); }},
    {"--encoding", "NAME", Group::kConversion, false,
     "names and texts converted from UTF-8 to cp1252, cp850, cp437, iso-8859-1, utf-8, cp1250, cp1251, "
     "cp1253, cp1254, cp1257, cp852, cp866, cp865, iso-8859-15, or the East Asian cp932 (Shift JIS), cp936 "
     "(GBK), cp949 (Korean) or cp950 (Big5); the dBASE file gets a .cpg file beside it",
     SetEncoding},
    {"--substitute", "CHAR", Group::kConversion, false,
     "with an --encoding other than utf-8, a character that its code page lacks is written as CHAR (one "
     "ASCII character), with a warning per field; else it is refused",
     SetSubstitute},
    {"--date", "YYYY-MM-DD", Group::kConversion, false,
     "the dBASE header's date of last update (else SOURCE_DATE_EPOCH, else today), so that two runs give the "
     "same bytes",
     [](const std::string& value, Options& options, std::string& error) {
         // The message is passed on as ParseHeaderDate wrote it, with no option name added, unlike
         // that of --schema.
         return ParseHeaderDate(value, options.date, error);
     }},
    {"--text-dates", "FORM", Group::kConversion, false,
     "dates in the comma-separated and column files as us (MM/DD/YYYY, the default) or iso (YYYY-MM-DD)",
     SetTextDates},
    {"--strict", nullptr, Group::kConversion, true,
     "every warning (a cut, a lost digit, a substitution) is an error",
     [](const std::string&, Options& options, std::string&) { return Raise(options.strict); }},
    {"--quiet", nullptr, Group::kConversion, true,
     "a run that succeeds prints nothing: no closing line, no progress; warnings and errors still go to "
     "standard error",
     [](const std::string&, Options& options, std::string&) { return Raise(options.quiet); }},

    {"--from", "KIND", Group::kInput, false,
     "read the input as csv or as dbase (by default a name that ends in .dbf, in any case, is a dBASE table, "
     "any other CSV)",
     OfConversion<SetInputKind>},
    {"--delimiter", "C", Group::kInput, false,
     "values separated by , (the default), ;, |, tab (also \\t) or whitespace (runs of spaces and tabs); "
     "without the option, ;, tab, | or whitespace where the first lines show it, in a note",
     OfConversion<SetDelimiter>},
    {"--skip-lines", "N", Group::kInput, false,
     "the N lines above the header (titles, notes) are passed over", OfConversion<SetSkipLines>},
    {"--comment", "CHAR", Group::kInput, false,
     "lines that start with CHAR, and the rest of a line from an unquoted CHAR on, are passed over (such as "
     "--comment '#')",
     OfConversion<SetComment>},
    {"--no-header", nullptr, Group::kInput, true,
     "the first line is data, not names: the fields are F1, F2, ...",
     [](const std::string&, Options& options, std::string&) {
         return Raise(options.conversion.dialect.no_header);
     }},
    {"--input-encoding", "NAME", Group::kInput, false,
     "the input's code page (utf-8 by default; the names of --encoding, and gb18030), decoded to UTF-8 "
     "before "
     "anything else; for a dBASE table it wins over the code page it names; UTF-16 with its byte-order mark "
     "is decoded without it",
     OfConversion<SetInputEncoding>},
    {"--decimal-comma", nullptr, Group::kInput, true, "numbers are written 1234,5 (a point is then refused)",
     [](const std::string&, Options& options, std::string&) {
         return Raise(options.conversion.decimal_comma);
     }},
    {"--thousands", "CHAR", Group::kInput, false,
     "numbers have thousands separators CHAR: , (1,234.5), ' or a space, or with --decimal-comma . (1.234,5) "
     "or a space",
     OfConversion<SetThousands>},
    {"--date-format", "FORM", Group::kInput, false,
     "dates are also written DD.MM.YYYY, DD/MM/YYYY, MM/DD/YYYY (the default) or YYYY/MM/DD, leading zeros "
     "or "
     "none",
     OfConversion<SetDateFormat>},
    {"--select", "LIST", Group::kInput, false,
     "only these columns, in this order: names (after --rename), numbers from 1 and ranges (3-7, 65- to the "
     "last), separated by commas, such as NAME,3,7-9; a number that is a field's name means that field, #N "
     "always column N",
     OfConversion<SetSelect>},
    {"--exclude", "LIST", Group::kInput, false, "every column but these", OfConversion<SetExclude>},
    {"--plan", nullptr, Group::kInput, true,
     "checks the input, writes nothing, and prints each field's layout and a --schema value that pins it",
     [](const std::string&, Options& options, std::string&) {
         // The plan prints the dBASE layout: it checks what --dbf checks.
         options.conversion.dbase_output = true;
         return Raise(options.conversion.plan);
     }},
    {"--layout-from", "FILE", Group::kInput, false,
     "the outputs take the layout of the dBASE table FILE: its fields' order, names, types, widths and "
     "decimals (pinned), the input's fields matched by name in any case, and its code page",
     SetLayoutFrom},

    {"--dbf", "OUT", Group::kOutput, true, "write the dBASE III table to OUT (repeatable)",
     [](const std::string& value, Options& options, std::string&) {
         return AddOutput(OutputKind::kDbase, value, options);
     }},
    {"--csv", "OUT", Group::kOutput, true, "write the comma-separated file to OUT (repeatable)",
     [](const std::string& value, Options& options, std::string&) {
         return AddOutput(OutputKind::kCommaSeparated, value, options);
     }},
    {"--txt", "OUT", Group::kOutput, true,
     "write the column-aligned text file to OUT (repeatable); in UTF-8 its columns line up on screen (a wide "
     "character takes two columns, a combining accent none)",
     [](const std::string& value, Options& options, std::string&) {
         return AddOutput(OutputKind::kColumnAligned, value, options);
     }},
    {"--help", nullptr, Group::kOutput, true, "show this text",
     [](const std::string&, Options& options, std::string&) {
         // action holds one value, so where both this setter and that of --version run, the later
         // one decides.
         options.action = Options::Action::kHelp;
         return true;
     }},
    {"--version", nullptr, Group::kOutput, true, "show the library's version",
     [](const std::string&, Options& options, std::string&) {
         options.action = Options::Action::kVersion;
         return true;
     }},
};

// Counted from the array itself, so a new row needs no change here. It has to be defined in this
// file: the header declares the array without a size, and sizeof would not compile on it there.
const std::size_t kOptionCount = sizeof kOptionTable / sizeof kOptionTable[0];

// A linear search for the whole name, dashes included and case respected: --dbf is found, while
// dbf, --DBF and --dbf=out are not. The row returned lives as long as the program and is not to be
// freed. Of two rows with one name the first would win.
const OptionSpec* FindOption(std::string_view name) {
    for (const OptionSpec& option : kOptionTable) {
        if (name == option.name) return &option;
    }
    // An unknown name is no error here; the caller has to test for null before it uses the row.
    return nullptr;
}

}  // namespace dbfmt_cli
