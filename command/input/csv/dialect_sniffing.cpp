#include "input/csv/dialect_sniffing.h"

#include <cstddef>
#include <vector>

#include "input/csv/csv_reader.h"
#include "input/csv/input_dialect.h"

namespace dbfmt_cli {

namespace {

// The first lines judged; a delimiter must split all of them alike.
constexpr std::size_t kRowsLooked = 24;
// Title lines that a delimiter may leave one cell above the table.
constexpr std::size_t kMostTitleLines = 2;

using Rows = std::vector<std::vector<std::string>>;

// The first rows as the dialect reads them; error: a row was malformed,
// and the rows stop before it.
Rows FirstRows(std::string_view text, const CsvDialect& dialect, bool& error) {
    CsvReader reader(text, dialect);
    Row row;
    Rows rows;
    RowSource::Status status = RowSource::Status::kRow;
    while (rows.size() < kRowsLooked && (status = reader.Next(row)) == RowSource::Status::kRow)
        rows.push_back(row.Cells());
    error = status == RowSource::Status::kError;
    return rows;
}

// How a delimiter splits the first rows: the cell count that every row
// from the first of two or more cells on shares, with at most
// kMostTitleLines rows of one cell above them, and at least two such rows
// where the input has two; count 0 when there is none.
struct Split {
    std::size_t count = 0;
    std::size_t first = 0;  // the first row of the count
};

Split EvenSplit(const Rows& rows) {
    Split split;
    while (split.first < rows.size() && rows[split.first].size() < 2) ++split.first;
    if (split.first == rows.size() || split.first > kMostTitleLines) return {};
    if (rows.size() > 1 && rows.size() - split.first < 2) return {};
    for (std::size_t i = split.first; i < rows.size(); ++i) {
        if (rows[i].size() != rows[split.first].size()) return {};
    }
    split.count = rows[split.first].size();
    return split;
}

// Another delimiter reads the rows better than commas: evenly where commas
// do not, or from a row above theirs (the header of a file of semicolons
// whose rows hold decimal commas), or into more cells from the same row.
bool SplitsBetter(const Split& other, const Split& commas) {
    if (other.count == 0) return false;
    if (commas.count == 0) return true;
    return other.first < commas.first || (other.first == commas.first && other.count > commas.count);
}

// A cell as numpy and R write numbers: digits, signs, points and
// exponents (enough to tell a table of numbers from words).
bool LooksNumeric(const std::string& cell) {
    if (cell.empty()) return false;
    bool digit = false;
    for (char c : cell) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E') {
            return false;
        }
    }
    return digit;
}

// The first line after the skipped ones, as the file holds it.
std::string_view FirstLine(std::string_view text, long skip_lines) {
    std::size_t start = 0;
    for (long line = 0; line < skip_lines && start < text.size(); ++line) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) return {};
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    const std::size_t end = text.find_first_of("\r\n", start);
    return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// The line of the header: the first that the dialect reads as a row
// (past skipped lines, comments and blank lines); 0 for none.
long HeaderLine(std::string_view text, const CsvDialect& dialect) {
    CsvReader reader(text, dialect);
    Row row;
    return reader.Next(row) == CsvReader::Status::kRow ? row.line : 0;
}

// Rows below the header that a table of words between single blanks, with
// no other sign of a table, needs: a few lines of words prove nothing.
constexpr std::size_t kRowsOfWords = 3;
// Cells that each such row must split into: two words a line are a text
// of names as often as a table.
constexpr std::size_t kCellsOfWords = 3;

// Runs of blanks split the lines below the header evenly, and the
// header so or into one less; the lines hold what tables of blanks do:
// a run of two blanks, a tab or a quote in the header's line, numbers
// below it, or, where every line and the header split into one count of
// three or more, words alone ("first last state phone").
bool SplitsOnBlanks(std::string_view text, const CsvDialect& dialect) {
    CsvDialect blanks = dialect;
    blanks.delimiter = kWhitespaceDelimiter;
    bool error = false;
    const Rows rows = FirstRows(text, blanks, error);
    if (error || rows.size() < 2 || rows[1].size() < 2) return false;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (rows[i].size() != rows[1].size()) return false;
    }
    if (rows[0].size() != rows[1].size() && rows[0].size() + 1 != rows[1].size()) return false;
    const long header_line = HeaderLine(text, dialect);
    const std::string_view line = header_line > 0 ? FirstLine(text, header_line - 1) : std::string_view();
    if (line.find("  ") != std::string_view::npos || line.find('\t') != std::string_view::npos ||
        line.find('"') != std::string_view::npos)
        return true;
    for (const std::string& cell : rows[1]) {
        if (LooksNumeric(cell)) return true;
    }
    return rows.size() > kRowsOfWords && rows[0].size() == rows[1].size() && rows[0].size() >= kCellsOfWords;
}

// Lines that start with # above the table are told apart from it while
// judging, whether or not --comment is given.
CsvDialect JudgingDialect(std::string_view text, const CsvDialect& dialect) {
    CsvDialect judging = dialect;
    const std::string_view line = FirstLine(text, dialect.skip_lines);
    const std::size_t mark = line.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    if (judging.comment == 0 && line.substr(mark, 1) == "#") judging.comment = '#';
    return judging;
}

}  // namespace

char SniffDelimiter(std::string_view text, const CsvDialect& dialect) {
    const CsvDialect judging = JudgingDialect(text, dialect);
    bool error = false;
    // Commas split the first lines evenly (a title above them aside): the
    // file is what it says, unless another delimiter splits them better.
    const Split commas = EvenSplit(FirstRows(text, judging, error));
    char best = 0;
    std::size_t best_count = 0;
    bool tie = false;
    for (char candidate : {';', '\t', '|'}) {
        CsvDialect other = judging;
        other.delimiter = candidate;
        const Rows rows = FirstRows(text, other, error);
        const Split split = error ? Split() : EvenSplit(rows);
        if (!SplitsBetter(split, commas) || split.count < best_count) continue;
        tie = split.count == best_count;
        best = candidate;
        best_count = split.count;
    }
    if (best != 0 && !tie) return best;
    if (best == 0 && commas.count == 0 && SplitsOnBlanks(text, judging)) return kWhitespaceDelimiter;
    return dialect.delimiter;
}

std::string SniffedDelimiterNote(const std::string& input_name, char delimiter) {
    const std::string what = delimiter == kWhitespaceDelimiter ? std::string("runs of spaces and tabs")
                             : delimiter == '\t'               ? std::string("tabs")
                             : delimiter == ';'                ? std::string("semicolons")
                                                               : std::string("bars (|)");
    return input_name + " is read as values separated by " + what +
           ", which split its first lines evenly where commas do not; give --delimiter " +
           DelimiterWords(delimiter) + " to say so, or --delimiter , to read commas";
}

}  // namespace dbfmt_cli
