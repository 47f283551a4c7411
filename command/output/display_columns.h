// The column-aligned file laid out by display columns: the library's
// WriteColumns pads each cell to a count of bytes, which lines the columns
// up on screen only while every character is one byte.  In UTF-8 text with
// letters beyond ASCII, the command writes the file itself, in the
// library's layout (each cell two columns wider than the widest text of
// its column, the same display forms, "\r\n" line ends) but measured in
// the columns a terminal shows: 東 takes two, the é of "e" and a combining
// accent one.  Files in a code page are the library's: there a character
// of one byte takes one column, and one of two bytes (an East Asian page's)
// two.
#ifndef DBFMT_COMMAND_OUTPUT_DISPLAY_COLUMNS_H
#define DBFMT_COMMAND_OUTPUT_DISPLAY_COLUMNS_H

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "dbfmt.h"
#include "platform/platform.h"
#include "table/wide_table.h"

namespace dbfmt_cli {

// Whether a name or a text of the table holds a byte beyond ASCII, which
// alone makes display columns differ from bytes: in its field names, or in
// the records it holds (a part of a table's records, checked in turn).
bool HoldsBytesBeyondAscii(const dbfmt::WideTable& table);
bool NamesHoldBytesBeyondAscii(const dbfmt::WideTable& table);
bool RecordsHoldBytesBeyondAscii(const dbfmt::WideTable& table);

// The file written a part of the records at a time: Observe measures the
// texts of each part in turn (with the figures the file is written with),
// then Open writes the header line, WriteRecords each part's lines, in the
// same order, and Close hands the rest to the system.  The lines go to the
// system a buffer at a time; the file is only ever a temporary one.
class DisplayColumns {
public:
    DisplayColumns() = default;
    DisplayColumns(const DisplayColumns&) = delete;
    DisplayColumns& operator=(const DisplayColumns&) = delete;
    ~DisplayColumns();

    // May throw std::bad_alloc.
    void Observe(const dbfmt::WideTable& table);
    // The measures another observed, in place of Observe's.  May throw
    // std::bad_alloc.
    void TakeMeasures(const DisplayColumns& measured);
    // DBFMT_OK, DBFMT_NO_MEMORY or the operating system's error code.
    std::int32_t Open(const dbfmt::WideTable& table, const char* path);
    // false for want of memory; a failed write shows at Close.
    bool WriteRecords(const dbfmt::WideTable& table);
    // DBFMT_OK, or the code of the first failed write or of the close.
    std::int32_t Close();
    bool IsOpen() const { return open_; }

private:
    struct Column {
        std::size_t name_width = 0;
        std::size_t header_measure = 0;  // the text the header cell makes room for
        std::size_t value_measure = 0;   // that of a value cell (dates, times: each value's own)
        bool own_measure = false;
    };
    void MeasureText(const dbfmt::WideTable& table, std::size_t field, std::string_view stored,
                     bool beyond_ascii);
    void Measure(const dbfmt::WideTable& table);

    std::vector<std::size_t> widest_, longest_;  // each text column's, in display columns and bytes
    std::vector<Column> columns_;
    dbfmt::platform::OutputFile file_{};
    bool open_ = false;
};

// Writes the column-aligned file of the table to path: DBFMT_OK, or the
// operating system's error code.
std::int32_t WriteDisplayColumns(const dbfmt::WideTable& table, const char* path);

}  // namespace dbfmt_cli

#endif
