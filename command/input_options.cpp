/*
 * Checks the values of the options that tell how the input is written and stores them in
 * ConversionOptions, then settles whether the input is read as CSV or as a dBASE table. The
 * setters take one option's value each and return false with error filled in when they refuse it.
 * SettleInputKind has to run after them: it compares settings that may each be valid alone, and
 * reads the flags they leave that tell a given option from a default.
 */
#include "input_options.h"

#include "encodings/code_pages.h"
#include "input/csv/input_dialect.h"
#include "layout/column_selection.h"
#include "values/date_forms.h"
#include "values/number_forms.h"

namespace dbfmt_cli {

namespace {

// Compares the last four characters in lower case, so T.DBF and t.Dbf match too. The length check
// comes first because size() - 4 would wrap around for a shorter path and substr would throw.
bool EndsWithDbf(const std::string& path) {
    if (path.size() < 4) return false;
    std::string end = path.substr(path.size() - 4);
    for (char& c : end) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return end == ".dbf";
}

}  // namespace

// The match is exact, so "CSV" is refused. Setting input_kind_given keeps SettleInputKind from
// judging by the file's name.
bool SetInputKind(const std::string& value, ConversionOptions& options, std::string& error) {
    options.input_kind_given = true;
    if (value == "csv" || value == "dbase") {
        options.input_kind = value == "csv" ? InputKind::kCsv : InputKind::kDbase;
        return true;
    }
    error = "--from: \"" + value + "\" is no input kind; give --from csv or --from dbase";
    return false;
}

bool SetThousands(const std::string& value, ConversionOptions& options, std::string& error) {
    // The separator is a single byte: an empty value is refused, and so is a character that takes
    // several bytes in UTF-8.
    if (value.size() == 1 && IsThousandsSeparator(value[0])) {
        options.thousands = value[0];
        return true;
    }
    error = "--thousands: \"" + value + "\" is no thousands separator; give " + kThousandsList +
            ", as --thousands , for 1,234,567.5";
    return false;
}

bool SetDateFormat(const std::string& value, ConversionOptions& options, std::string& error) {
    options.date_form_given = true;
    if (FindDateForm(value, options.date_form)) return true;
    error = "--date-format: \"" + value + "\" is no date form; give " + kDateFormList;
    return false;
}

namespace {

// A thousands separator that is the decimal mark too would make 1.234 two
// numbers at once.
bool CheckThousands(const ConversionOptions& options, std::string& error) {
    // With --thousands . alone, point is '.' and the pair is refused; with --decimal-comma added,
    // point is ',' and 1.234,5 can be read one way only.
    const char point = options.decimal_comma ? ',' : '.';
    if (options.thousands != point) return true;
    error = options.decimal_comma
                ? "--thousands , and --decimal-comma both take the comma; with --decimal-comma give "
                  "--thousands . (1.234,5) or --thousands ' ' (1 234,5)"
                : "--thousands . takes the point, which stands before the decimals; give --decimal-comma too "
                  "for numbers written 1.234,5, or --thousands , for 1,234.5";
    return false;
}

}  // namespace

bool SettleInputKind(const std::string& input, const std::vector<std::string>& given,
                     ConversionOptions& options, std::string& error) {
    if (!CheckThousands(options, error)) return false;
    // A given --from wins over the name, so --from csv reads t.dbf as CSV.
    if (!options.input_kind_given && input != "-" && EndsWithDbf(input))
        options.input_kind = InputKind::kDbase;
    const CsvDialect& dialect = options.dialect;
    // A comment of 0 means none is set. The delimiter counts even when not given, so --comment ,
    // clashes with the default comma.
    if (dialect.comment != 0 && dialect.comment == dialect.delimiter) {
        error = std::string("--comment ") + dialect.comment + " is the delimiter " +
                (options.delimiter_given ? "--delimiter gives" : "of a comma-separated file") +
                ": give --comment another character, such as #";
        return false;
    }
    if (options.input_kind != InputKind::kDbase) return true;
    // Its descriptors tell where each value is and what it is.
    const char* not_applying = nullptr;
    // One option is named even if several were given: the last match in this list's order, not the
    // command line's. The two checks below override it, --decimal-comma last.
    for (const char* option : {"--delimiter", "--skip-lines", "--comment", "--thousands", "--date-format"}) {
        for (const std::string& name : given) {
            if (name == option) not_applying = option;
        }
    }
    if (options.dialect.no_header) not_applying = "--no-header";
    if (options.decimal_comma) not_applying = "--decimal-comma";
    if (not_applying == nullptr) return true;
    const std::string what = input == "-" ? std::string("standard input") : input;
    error = std::string(not_applying) + " tells how a CSV file is written, but " + what +
            " is read as a dBASE table (" +
            (options.input_kind_given ? "--from dbase" : "its name ends in .dbf") +
            "), whose fields and values its descriptors lay out; leave " + not_applying +
            " out, or give --from csv to read " + what + " as CSV";
    return false;
}

bool SetDelimiter(const std::string& value, ConversionOptions& options, std::string& error) {
    options.delimiter_given = true;
    return ParseDelimiter(value, options.dialect.delimiter, error);
}

bool SetComment(const std::string& value, ConversionOptions& options, std::string& error) {
    return ParseComment(value, options.dialect.comment, error);
}

bool SetSkipLines(const std::string& value, ConversionOptions& options, std::string& error) {
    return ParseSkipLines(value, options.dialect.skip_lines, error);
}

bool SetInputEncoding(const std::string& value, ConversionOptions& options, std::string& error) {
    // An unknown name leaves input_encoding null, which DecodeInput takes as UTF-8 input, so the
    // caller must stop on false.
    options.input_encoding = FindCodePage(value);
    if (options.input_encoding == nullptr)
        error = "--input-encoding: unknown code page " + value + "; the code pages are " + kInputCodePageList;
    return options.input_encoding != nullptr;
}

bool SetSelect(const std::string& value, ConversionOptions& options, std::string& error) {
    // Records that --select was given, apart from what the list holds; SetExclude sets no such
    // flag.
    options.columns.has_select = true;
    return ParseColumnList("--select", value, options.columns.select, error);
}

bool SetExclude(const std::string& value, ConversionOptions& options, std::string& error) {
    return ParseColumnList("--exclude", value, options.columns.exclude, error);
}

}  // namespace dbfmt_cli
