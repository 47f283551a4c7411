// The layout of WriteColumns (see text_table.h): a line of names, then a
// line per record, each name and value left-justified in a cell two
// characters wider than the longest text expected in its column.  Cells never cut: a longer text (a "C" text
// longer than the 65535 a width can say) is written whole, followed by the
// two spaces that keep it apart from the next cell.
#ifndef DBFMT_WRITERS_COLUMNS_LAYOUT_H
#define DBFMT_WRITERS_COLUMNS_LAYOUT_H

#include <cstring>

#include "../platform/platform.h"
#include "../table/table_view.h"
#include "dbfmt.h"
#include "writer_frame.h"

namespace dbfmt {

inline constexpr std::size_t kCellGap = 2;

inline std::size_t Larger(std::size_t a, std::size_t b) { return a > b ? a : b; }

inline void WriteCell(platform::OutputFile& file, const char* text, std::size_t length,
                      std::size_t cell) noexcept {
    platform::WriteBytes(file, text, length);
    platform::WriteFill(file, ' ', length + kCellGap <= cell ? cell - length : kCellGap);
}

struct CellLayout {
    const TableView table;
    std::size_t name_length[kWideTableMaxFields];

    explicit CellLayout(const TableView& t) noexcept : table(t), name_length() {
        for (int i = 0; i < table.fieldCount; ++i) name_length[i] = std::strlen(table.fieldNames[i]);
    }

    // A date's or time's header cell is measured on its display form
    // (two or three separators more than the stored eight characters).
    void Header(platform::OutputFile& file, int field) const noexcept {
        std::size_t measure = table.fieldWidths[field];
        if (table.fieldTypes[field] == 'D') measure += 2;
        if (table.fieldTypes[field] == 'T') measure += 3;
        const std::size_t cell = Larger(measure, name_length[field]) + kCellGap;
        WriteCell(file, table.fieldNames[field], name_length[field], cell);
    }
    static void BeforeValue(platform::OutputFile&, int) noexcept {}
    // Date and time cells are measured on the value's own display text.
    // Where the cell fits the scratch buffer, its spaces are put behind the
    // text there, and the cell goes to the file in one piece.
    void Value(platform::OutputFile& file, int field, const Scratch& scratch,
               std::int32_t length) const noexcept {
        const char type = table.fieldTypes[field];
        const std::size_t text_length = static_cast<std::size_t>(length);
        const std::size_t measure = type == 'D' || type == 'T' ? text_length : table.fieldWidths[field];
        const std::size_t content = Larger(measure, name_length[field]);
        const std::size_t cell = content + kCellGap;
        if (text_length <= content && cell <= scratch.size()) {
            std::memset(scratch.data() + text_length, ' ', cell - text_length);
            platform::WritePlain(file, scratch.data(), cell);
        } else {
            WriteCell(file, scratch.data(), text_length, cell);
        }
    }
};

}  // namespace dbfmt

#endif  // DBFMT_WRITERS_COLUMNS_LAYOUT_H
