/*
 * Reads the option values that describe the input's layout and words the hints for input that does
 * not fit it. The two parsers return false and set an error that quotes the rejected text. The
 * hint functions take the dialect in use and return text for a message, so that the user learns
 * which option to give.
 */
#include "input_dialect.h"

namespace dbfmt_cli {

namespace {

constexpr char kDelimiters[] = {',', ';', '\t', '|'};

}  // namespace

bool ParseDelimiter(std::string_view text, char& delimiter, std::string& error) {
    // Tab can come as the word, as a backslash and a t that the shell passed on unchanged, or as
    // the character itself.
    if (text == "tab" || text == "\\t" || text == "\t") {
        delimiter = '\t';
        return true;
    }
    if (text.size() == 1) {
        for (char candidate : kDelimiters) {
            if (text[0] == candidate) {
                delimiter = candidate;
                return true;
            }
        }
    }
    error = "--delimiter: \"" + std::string(text) + "\" is not one of , ; | and tab (also written \\t)";
    return false;
}

bool ParseSkipLines(std::string_view text, long& lines, std::string& error) {
    lines = 0;
    // Nine digits give at most 999999999, which fits even a 32-bit long. After the first bad
    // character the sum stops: 12x leaves lines at 12, but the result is false.
    bool ok = !text.empty() && text.size() <= 9;
    for (char c : text) {
        if (c < '0' || c > '9') ok = false;
        if (ok) lines = lines * 10 + (c - '0');
    }
    if (!ok) error = "--skip-lines: \"" + std::string(text) + "\" is not a count of lines, such as 1";
    return ok;
}

std::string DelimiterWords(char delimiter) {
    return delimiter == '\t' ? std::string("tab") : "'" + std::string(1, delimiter) + "'";
}

// Expects the caller to have found that the header is a single cell. The first other delimiter in
// table order wins: ID;NAME read with commas suggests semicolons. Without a match the hint is
// empty.
std::string HeaderDelimiterHint(std::string_view cell, const CsvDialect& dialect) {
    static const struct {
        char delimiter;
        const char* plural;
    } kNames[] = {{',', "commas"}, {';', "semicolons"}, {'\t', "tabs"}, {'|', "bars"}};
    const char* current = "commas";
    for (const auto& name : kNames) {
        if (name.delimiter == dialect.delimiter) current = name.plural;
    }
    for (const auto& name : kNames) {
        if (name.delimiter == dialect.delimiter || cell.find(name.delimiter) == std::string_view::npos)
            continue;
        return std::string("the header is one cell with ") + name.plural +
               " in it; dbfmt reads values separated by " + current + ": give --delimiter " +
               DelimiterWords(name.delimiter) + " for a file separated by " + name.plural;
    }
    return {};
}

// Starts with a space so that it can directly follow a message.
std::string RowLengthHint(const CsvDialect& dialect, std::size_t header_cells) {
    std::string hint =
        " (" + (dialect.delimiter == ',' ? std::string("a comma") : DelimiterWords(dialect.delimiter)) +
        " inside a value needs quotes around the value";
    // A title line above the header reads as a header of one cell.
    if (header_cells == 1)
        hint += dialect.skip_lines > 0
                    ? "; give --skip-lines the count of lines above the header"
                    : "; when the first line is a title above the header, give --skip-lines 1";
    return hint + ")";
}

}  // namespace dbfmt_cli
