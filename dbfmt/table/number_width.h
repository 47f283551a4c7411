// The width of an "F" or "N" column: as wide as its longest number as the
// files write it, the longer of the stored text (the text files) and the
// text that the dBASE file writes at the column's decimal count (its point
// form, padded with zeros).  AddRecord keeps it in fieldWidths as numbers
// arrive, so that no writer needs a pass of its own to measure.
#ifndef DBFMT_TABLE_NUMBER_WIDTH_H
#define DBFMT_TABLE_NUMBER_WIDTH_H

#include <cstddef>

#include "dbfmt.h"
#include "number_text.h"

namespace dbfmt {

// The characters that one stored number (its text's length and what
// DescribeNumberText says of it) needs in a column of the given decimal
// count.
std::size_t NumberWidth(const NumberText& number, std::size_t length, std::size_t decimals) noexcept;

// Sets field's decimal count and width for a number just stored in the
// table's last record, which needs decimals_needed: the decimal count
// grows to it, and the width to the widest number at the new count.  When
// the count grows, the earlier numbers grow with it, each by as many zeros
// as it lacks; where the new number does not settle the width by itself,
// the earlier records are read again for that field.
void FollowNumber(DbFormatter& table, int field, const NumberText& number, std::size_t length,
                  std::size_t decimals_needed) noexcept;

}  // namespace dbfmt

#endif  // DBFMT_TABLE_NUMBER_WIDTH_H
