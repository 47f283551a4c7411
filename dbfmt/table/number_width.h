// The width of an "F" or "N" column: as wide as its longest number as the
// files write it, the longer of the stored text (the text files) and the
// text that the dBASE file writes at the column's decimal count (its point
// form, padded with zeros).  AddRecord keeps it in fieldWidths as numbers
// arrive, so that no writer needs a pass of its own to measure.
#ifndef DBFMT_TABLE_NUMBER_WIDTH_H
#define DBFMT_TABLE_NUMBER_WIDTH_H

#include <cstddef>

#include "number_text.h"
#include "table_view.h"

namespace dbfmt {

// The characters that one stored number (its text's length and what
// DescribeNumberText says of it) needs in a column of the given decimal
// count.
inline std::size_t NumberWidth(const NumberText& number, std::size_t length, std::size_t decimals) noexcept {
    if (number.whole == 0) return length;  // written as stored, or blank
    // With decimal count 0 a whole number loses its ending point; else the
    // fraction gains zeros up to the count and never loses a digit.
    const std::size_t fraction = number.decimals > decimals ? number.decimals : decimals;
    const std::size_t written = fraction == 0 ? number.whole : number.whole + 1 + fraction;
    return written > length ? written : length;
}

// FollowNumber where the decimal count grows: the earlier numbers grow
// with it, each by as many zeros as it lacks; where the new number does not
// settle the width by itself, the earlier records are read again for that
// field.
// Table: a DbFormatter or a WideTable's TableMembers, as for AddRecord.
template <class Table>
void FollowGrowingDecimals(Table& table, int field, const NumberText& number, std::size_t length,
                           std::size_t decimals_needed) noexcept;

// Sets field's decimal count and width for a number just stored in the
// table's last record, which needs decimals_needed: the decimal count
// grows to it, and the width to the widest number at the new count.
template <class Table>
void FollowNumber(Table& table, int field, const NumberText& number, std::size_t length,
                  std::size_t decimals_needed) noexcept {
    if (decimals_needed > table.fieldDecimals[field]) {
        FollowGrowingDecimals(table, field, number, length, decimals_needed);
        return;
    }
    // The usual case: the count stands, and only this number can widen.
    const std::size_t own = NumberWidth(number, length, table.fieldDecimals[field]);
    if (own > table.fieldWidths[field])
        table.fieldWidths[field] = static_cast<std::uint16_t>(own < UINT16_MAX ? own : UINT16_MAX);
}

}  // namespace dbfmt

#endif  // DBFMT_TABLE_NUMBER_WIDTH_H
