// A reader of comma-separated text as RFC 4180 describes it: quoted cells,
// doubled quotes, commas and line breaks inside quotes, CR LF or LF line
// ends.  A UTF-8 byte-order mark at the start is skipped.  The reader works
// on text already in memory and can be run over it more than once.  Its
// dialect may name another delimiter, runs of blanks in place of one, and
// a byte that starts a comment.
#ifndef DBFMT_COMMAND_INPUT_CSV_CSV_READER_H
#define DBFMT_COMMAND_INPUT_CSV_CSV_READER_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/options.h"

namespace dbfmt_cli {

// One row's cells.  A cell is a view into the text being read, but for a
// quoted cell with doubled quotes in it, whose unescaped bytes are kept in
// a buffer of the row.  Views are valid while the text lives and until the
// next row is read.  The row's arrays are reused, so reading a row
// allocates nothing once they have grown.
class CsvRow {
public:
    std::size_t size() const { return count_; }
    std::string_view cell(std::size_t i) const { return cells_[i].text; }
    // The line on which cell i starts.
    long cell_line(std::size_t i) const { return cells_[i].line; }
    // Cell i is a view into the text (not unescaped into the row's buffer):
    // the byte after it is the comma, line end or closing quote that ended
    // it, or the end of the text.
    bool cell_in_text(std::size_t i) const { return cells_[i].unescaped_start == kInText; }
    long line = 0;  // the line on which the row starts
    // Some quoted cell of the row holds a line break (a plain cell never does).
    bool has_line_break = false;

    // The cells as strings, for tests.
    std::vector<std::string> Cells() const;

    // Rows of another reader (a dBASE table's records), with the same
    // cells: each a view of bytes the row does not own, none in the text
    // a CsvReader reads, so that no cell is ended in place.
    void StartForeignRow(long row_line) {
        Clear();
        line = row_line;
        has_line_break = false;
    }
    void AddForeignCell(std::string_view text) {
        if (count_ == cells_.size()) cells_.emplace_back();
        cells_[count_++] = {text, line, kForeign};
    }

private:
    friend class CsvReader;
    void Clear() {
        count_ = 0;
        unescaped_.clear();
        has_unescaped_ = false;
    }
    void Add(std::string_view text, long cell_line) {
        if (count_ == cells_.size()) cells_.emplace_back();
        cells_[count_++] = {text, cell_line, kInText};
    }
    void AddUnescaped(std::size_t start, long cell_line);
    void PointAtUnescaped();

    static constexpr std::size_t kInText = static_cast<std::size_t>(-1);
    static constexpr std::size_t kForeign = kInText - 1;  // a cell of another reader
    struct Cell {
        std::string_view text;
        long line;
        std::size_t unescaped_start;  // kInText, or where the cell starts in unescaped_
    };
    std::vector<Cell> cells_;  // the first count_ are this row's
    std::size_t count_ = 0;
    std::string unescaped_;
    bool has_unescaped_ = false;
};

struct CsvError {
    long line = 0;
    std::size_t column = 0;  // 1 for the row's first cell
    std::string message;
};

class CsvReader {
public:
    explicit CsvReader(std::string_view text) : CsvReader(text, CsvDialect()) {}
    // Starts after the dialect's skipped lines, on the next line's number.
    CsvReader(std::string_view text, const CsvDialect& dialect);

    enum class Status { kRow, kEnd, kError };

    // Reads the next row.  Lines that hold nothing at all are passed over,
    // and so are lines of blanks between runs of blanks and lines of a
    // comment alone; a row of one quoted empty cell ("") is a row.
    Status Next(CsvRow& row);

    const CsvError& error() const { return error_; }
    // Bytes of the text read so far, for progress reports.
    std::size_t offset() const { return position_; }

private:
    bool AtLineEnd() const;
    void SkipLineEnd();
    bool ReadQuotedCell(CsvRow& row, long cell_line);
    template <int kKind>
    Status NextRow(CsvRow& row);
    template <int kKind>
    std::string_view ReadPlainCell(char delimiter);
    void SkipLines(long count);
    bool CheckAfterClosingQuote(std::size_t column);
    // The dialects of blanks or comments, byte by byte (csv_dialect_rows.cpp).
    Status NextOtherRow(CsvRow& row);
    bool PassOverLineStart();
    std::string_view ReadOtherPlainCell();
    bool EndOtherCell(CsvRow& row);
    void SkipBlanks();
    void SkipComment();
    bool IsBlank(char c) const { return whitespace_ && (c == ' ' || c == '\t'); }

    std::string_view text_;
    char delimiter_ = ',';
    bool whitespace_ = false;  // cells between runs of blanks
    char comment_ = 0;
    int split_kind_ = 0;  // how NextRow splits: see csv_reader.cpp
    std::size_t position_ = 0;
    long line_ = 1;
    CsvError error_;
};

}  // namespace dbfmt_cli

#endif
