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

struct CsvRow {
    std::vector<std::string> cells;
    std::vector<long> cell_lines;  // the line on which each cell starts
    long line = 0;                 // the line on which the row starts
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
    bool ReadQuotedCell(std::string& cell, std::size_t column);
    void ReadPlainCell(std::string& cell);

    std::string_view text_;
    std::size_t position_ = 0;
    long line_ = 1;
    CsvError error_;
};

}  // namespace dbfmt_cli

#endif
