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
#include "common/row_source.h"

namespace dbfmt_cli {

// The rows of the text (common/row_source.h): a plain cell, and a quoted
// one without doubled quotes, is a view into the text and may be ended in
// place; a quoted cell with doubled quotes in it is unescaped into the
// row's own bytes.
class CsvReader : public RowSource {
public:
    explicit CsvReader(std::string_view text) : CsvReader(text, CsvDialect()) {}
    // Starts after the dialect's skipped lines, on the next line's number.
    CsvReader(std::string_view text, const CsvDialect& dialect);
    // Starts at from, the place() of another reader of the same text and
    // dialect: a row's start, where the reader holds nothing but its place.
    CsvReader(std::string_view text, const CsvDialect& dialect, RowPlace from);

    // Reads the next row.  Lines that hold nothing at all are passed over,
    // and so are lines of blanks between runs of blanks and lines of a
    // comment alone; a row of one quoted empty cell ("") is a row.
    Status Next(Row& row) override;

    const RowError& error() const override { return error_; }
    // Bytes of the text read so far, for progress reports.
    std::size_t offset() const override { return position_; }
    RowPlace place() const override { return {position_, line_}; }

private:
    bool AtLineEnd() const;
    void SkipLineEnd();
    bool ReadQuotedCell(Row& row, long cell_line);
    template <int kKind>
    Status NextRow(Row& row);
    template <int kKind>
    std::string_view ReadPlainCell(char delimiter);
    void SkipLines(long count);
    bool CheckAfterClosingQuote(std::size_t column);
    // The dialects of blanks or comments, byte by byte (csv_dialect_rows.cpp).
    Status NextOtherRow(Row& row);
    bool PassOverLineStart();
    std::string_view ReadOtherPlainCell();
    bool EndOtherCell(Row& row);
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
    RowError error_;
};

}  // namespace dbfmt_cli

#endif
