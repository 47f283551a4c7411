// A reader of comma-separated text as RFC 4180 describes it: quoted cells,
// doubled quotes, commas and line breaks inside quotes, CR LF or LF line
// ends.  A UTF-8 byte-order mark at the start is skipped.  The reader works
// on text already in memory and can be run over it more than once.
#ifndef DBFMT_TOOLS_CSV_READER_H
#define DBFMT_TOOLS_CSV_READER_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dbfmt_cli {

// One row's cells, kept in one buffer that the next row reuses, so that
// reading a row allocates nothing once the buffer has grown: each cell's
// bytes are followed by a NUL, so a cell is also a C string.
class CsvRow {
public:
    std::size_t size() const { return cells_.size(); }
    std::string_view cell(std::size_t i) const { return {text_.data() + cells_[i].start, cells_[i].length}; }
    const char* c_str(std::size_t i) const { return text_.data() + cells_[i].start; }
    // The line on which cell i starts.
    long cell_line(std::size_t i) const { return cells_[i].line; }
    long line = 0;  // the line on which the row starts
    // Some quoted cell of the row holds a line break (a plain cell never does).
    bool has_line_break = false;

    // The cells as strings, for tests.
    std::vector<std::string> Cells() const;

private:
    friend class CsvReader;
    void Clear();
    void Begin(long cell_line);
    void End();

    struct Cell {
        std::size_t start;
        std::size_t length;
        long line;
    };
    std::string text_;
    std::vector<Cell> cells_;
};

struct CsvError {
    long line = 0;
    std::size_t column = 0;  // 1 for the row's first cell
    std::string message;
};

class CsvReader {
public:
    explicit CsvReader(std::string_view text);

    enum class Status { kRow, kEnd, kError };

    // Reads the next row.  Lines that hold nothing at all are passed over;
    // a row of one quoted empty cell ("") is a row.
    Status Next(CsvRow& row);

    const CsvError& error() const { return error_; }
    // Bytes of the text read so far, for progress reports.
    std::size_t offset() const { return position_; }

private:
    bool AtLineEnd() const;
    void SkipLineEnd();
    bool ReadQuotedCell(std::string& out, std::size_t column);
    void ReadPlainCell(std::string& out);

    std::string_view text_;
    std::size_t position_ = 0;
    long line_ = 1;
    CsvError error_;
};

}  // namespace dbfmt_cli

#endif
