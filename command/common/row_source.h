// A row of text cells and the source that gives rows, as every kind of
// input gives them to the stages above: the CSV reader its lines, a
// dBASE table its records.  The layout and rows stages see nothing else
// of the input's kind.
//
// Contract of a RowSource
//   Call order: Next, again and again, until it returns kEnd or kError;
//     after either, Next is not called again.  error() is read after
//     kError, offset() at any time, AddEndNotes once after the last Next.
//   Ownership: a cell's bytes belong to the source (its input's text, a
//     table's record, a buffer of its own) or to the row (the bytes a
//     source copied into it, see AddOwnedCell).  Either way they stay as
//     they are until the next call of Next with the same row, or until
//     the source is destroyed; the row never owns the source's bytes.
//   Ending in place: only a cell marked endable may be changed by its
//     reader, and only in the byte after it (the delimiter, line end or
//     closing quote that ended it), which it may overwrite with a NUL.
//   Errors: kError is a fault of the input that ends the rows (an open
//     quote at the end, a memo that cannot be read); error() tells its
//     line or record and column, counted from 1 (0: the row as a whole).
//   Places: place() tells where the next row is read from, all a source
//     of the same input needs to start there (InputFormat::RowsFrom), so
//     that parts of the rows can be read apart, each from its own place.
#ifndef DBFMT_COMMAND_COMMON_ROW_SOURCE_H
#define DBFMT_COMMAND_COMMON_ROW_SOURCE_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/table_notes.h"

namespace dbfmt_cli {

// One row's cells, as views.  The row's arrays are reused, so that a
// source that fills it again allocates nothing once they have grown.
class Row {
public:
    std::size_t size() const { return count_; }
    std::string_view cell(std::size_t i) const { return cells_[i].text; }
    // The line on which cell i starts (a record's number for a table).
    long cell_line(std::size_t i) const { return cells_[i].line; }
    // Cell i may be ended in place: the byte after it is the delimiter,
    // line end or closing quote that ended it, or the end of the text.
    bool cell_endable(std::size_t i) const { return cells_[i].endable; }
    long line = 0;  // the line on which the row starts
    // Some cell of the row holds a line break.
    bool has_line_break = false;

    // The cells as strings, for tests.
    std::vector<std::string> Cells() const {
        std::vector<std::string> cells;
        for (std::size_t i = 0; i < size(); ++i) cells.emplace_back(cell(i));
        return cells;
    }

    // For sources: a new row on row_line, without cells.
    void Start(long row_line) {
        count_ = 0;
        owned_.clear();
        has_owned_ = false;
        line = row_line;
        has_line_break = false;
    }
    // A cell of bytes the source owns.
    void AddCell(std::string_view text, long cell_line, bool endable) {
        if (count_ == cells_.size()) cells_.emplace_back();
        cells_[count_++] = {text, cell_line, kNotOwned, endable};
    }
    // The row's own bytes, which a source appends to for a cell it copies
    // (a quoted cell unescaped); AddOwnedCell then adds the bytes from
    // start to the end as the cell.  Since the buffer may move as it
    // grows, the cells point at it once Finish is called, after the last.
    std::string& owned_bytes() { return owned_; }
    void AddOwnedCell(std::size_t start, long cell_line) {
        if (count_ == cells_.size()) cells_.emplace_back();
        cells_[count_++] = {std::string_view(owned_.data() + start, owned_.size() - start), cell_line, start,
                            false};
        has_owned_ = true;
    }
    void Finish() {
        if (!has_owned_) return;
        for (std::size_t i = 0; i < count_; ++i) {
            Cell& cell = cells_[i];
            if (cell.owned_start != kNotOwned)
                cell.text = {owned_.data() + cell.owned_start, cell.text.size()};
        }
    }

private:
    static constexpr std::size_t kNotOwned = static_cast<std::size_t>(-1);
    struct Cell {
        std::string_view text;
        long line;
        std::size_t owned_start;  // kNotOwned, or where the cell starts in owned_
        bool endable;
    };
    std::vector<Cell> cells_;  // the first count_ are this row's
    std::size_t count_ = 0;
    std::string owned_;
    bool has_owned_ = false;
};

struct RowError {
    long line = 0;
    std::size_t column = 0;  // 1 for the row's first cell; 0 for the row as a whole
    std::string message;
    // The column is a field's, which the message of the place names.
    bool names_field = false;
};

// Where a source reads its next row from: the byte offset, and the line
// (a table's record number, from 1) that it counts from there.
struct RowPlace {
    std::size_t offset = 0;
    long line = 1;
};

class RowSource {
public:
    enum class Status { kRow, kEnd, kError };
    virtual ~RowSource() = default;
    // The next row; see the contract above.
    virtual Status Next(Row& row) = 0;
    virtual const RowError& error() const = 0;
    // Bytes of the input read so far, for progress reports.
    virtual std::size_t offset() const = 0;
    // Where the next Next reads from (see Places above).
    virtual RowPlace place() const = 0;
    // After the last Next: what the source tells of rows it passed over (a table's
    // deleted records, a record's odd flag byte).
    virtual void AddEndNotes(TableNotes& notes) const { (void)notes; }
};

}  // namespace dbfmt_cli

#endif
