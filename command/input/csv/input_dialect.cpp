#include "input/csv/input_dialect.h"

namespace dbfmt_cli {

namespace {

constexpr char kDelimiters[] = {',', ';', '\t', '|'};

}  // namespace

bool ParseDelimiter(std::string_view text, char& delimiter, std::string& error) {
    if (text == "tab" || text == "\\t" || text == "\t") {
        delimiter = '\t';
        return true;
    }
    if (text == "whitespace") {
        delimiter = kWhitespaceDelimiter;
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
    error = "--delimiter: \"" + std::string(text) +
            "\" is not one of , ; | tab and whitespace (--delimiter tab for a tab, --delimiter whitespace "
            "for runs of spaces and tabs)";
    return false;
}

bool ParseComment(std::string_view text, char& comment, std::string& error) {
    const bool ok = text.size() == 1 && text[0] > ' ' && text[0] <= '~' && text[0] != '"';
    if (ok) {
        comment = text[0];
    } else {
        error = "--comment: \"" + std::string(text) +
                "\" is not one printable ASCII character other than a quote, such as #";
    }
    return ok;
}

bool ParseSkipLines(std::string_view text, long& lines, std::string& error) {
    lines = 0;
    bool ok = !text.empty() && text.size() <= 9;
    for (char c : text) {
        if (c < '0' || c > '9') ok = false;
        if (ok) lines = lines * 10 + (c - '0');
    }
    if (!ok) error = "--skip-lines: \"" + std::string(text) + "\" is not a count of lines, such as 1";
    return ok;
}

std::string DelimiterWords(char delimiter) {
    if (delimiter == kWhitespaceDelimiter) return "whitespace";
    return delimiter == '\t' ? std::string("tab") : "'" + std::string(1, delimiter) + "'";
}

namespace {

struct DelimiterName {
    char delimiter;
    const char* plural;
};
constexpr DelimiterName kNames[] = {{',', "commas"}, {';', "semicolons"}, {'\t', "tabs"}, {'|', "bars"}};

// The first delimiter other than the dialect's that text holds, or null.
const DelimiterName* OtherDelimiter(std::string_view text, const CsvDialect& dialect) {
    for (const DelimiterName& name : kNames) {
        if (name.delimiter != dialect.delimiter && text.find(name.delimiter) != std::string_view::npos)
            return &name;
    }
    return nullptr;
}

const char* PluralOf(char delimiter) {
    if (delimiter == kWhitespaceDelimiter) return "runs of spaces and tabs";
    for (const DelimiterName& name : kNames) {
        if (name.delimiter == delimiter) return name.plural;
    }
    return "commas";
}

}  // namespace

std::string HeaderDelimiterHint(std::string_view cell, const CsvDialect& dialect) {
    const DelimiterName* other = OtherDelimiter(cell, dialect);
    if (other == nullptr) return {};
    return std::string(dialect.no_header ? "the first row is one cell with "
                                         : "the header is one cell with ") +
           other->plural + " in it; dbfmt reads values separated by " + PluralOf(dialect.delimiter) +
           ": give --delimiter " + DelimiterWords(other->delimiter) + " for a file separated by " +
           other->plural;
}

namespace {

// Runs of two blanks or more between the words of text: 2 in
// "UCC PAY  RT Team      Conf", 1 in prose ("the end.  Then").
std::size_t InnerBlankRuns(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return 0;
    const std::string_view words = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    std::size_t runs = 0;
    for (std::size_t at = words.find("  "); at != std::string_view::npos; at = words.find("  ", at)) {
        ++runs;
        at = words.find_first_not_of(' ', at);
    }
    return runs;
}

}  // namespace

std::string BlankRunsHint(std::string_view cell, const CsvDialect& dialect) {
    // Two runs at least: columns, not a sentence's double space; a line
    // that starts with # is a comment, which the comment hints tell.
    const std::size_t first = cell.find_first_not_of(" \t");
    const bool comment = first != std::string_view::npos && cell[first] == '#';
    if (dialect.delimiter == kWhitespaceDelimiter || comment || InnerBlankRuns(cell) < 2) return {};
    return std::string(dialect.no_header ? "the first row is one cell" : "the header is one cell") +
           " with runs of spaces in it, read as one field; for a table of values separated by blanks, give "
           "--delimiter whitespace";
}

std::string HeaderLineHint(std::string_view line, const CsvDialect& dialect) {
    const DelimiterName* other = OtherDelimiter(line, dialect);
    if (other == nullptr) return {};
    return std::string(" (for a file separated by ") + other->plural + ", give --delimiter " +
           DelimiterWords(other->delimiter) + ")";
}

namespace {

// Some cell of the row from the first past the header's on starts
// with # after blanks.
bool CommentPastHeader(const Row& row, std::size_t header_cells) {
    const std::size_t first = header_cells == 0 ? 0 : header_cells - 1;
    for (std::size_t i = first; i < row.size(); ++i) {
        const std::string_view cell = row.cell(i);
        const std::size_t at = cell.find_first_not_of(" \t");
        if (at != std::string_view::npos && cell[at] == '#') return true;
        // "206\t\t\t# Africa": the comment inside the header's last cell.
        if (i == first && cell.find("\t#") != std::string_view::npos) return true;
        if (i == first && cell.find(" #") != std::string_view::npos) return true;
    }
    return false;
}

}  // namespace

std::string RowLengthHint(const CsvDialect& dialect, std::size_t header_cells, const Row& row) {
    if (dialect.comment == 0 && CommentPastHeader(row, header_cells))
        return " (when the text from # on is a comment, give --comment '#', which passes it over)";
    std::string hint =
        " (" + (dialect.delimiter == ',' ? std::string("a comma") : DelimiterWords(dialect.delimiter)) +
        " inside a value needs quotes around the value";
    // A title line above the header reads as a header of one cell.
    if (header_cells == 1 && !dialect.no_header)
        hint += dialect.skip_lines > 0
                    ? "; give --skip-lines the count of lines above the header"
                    : "; when the first line is a title above the header, give --skip-lines 1";
    return hint + ")";
}

}  // namespace dbfmt_cli
