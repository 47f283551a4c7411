// The decimal count that one stored number asks of its column (record
// entry's figures): the digits after the point of its fraction rendered
// alone at 12 significant digits, never more than its stored text shows.
#ifndef DBFMT_TABLE_NUMBER_DECIMALS_H
#define DBFMT_TABLE_NUMBER_DECIMALS_H

#include <cstddef>

#include "number_text.h"

namespace dbfmt {

// value's decimal count, from its stored text (length characters, as
// FormatNumber writes it at 15 digits) and what DescribeNumberText says of
// it; scratch: room for a FormatNumber text.
std::size_t DecimalsOf(double value, const char* text, std::size_t length, const NumberText& stored,
                       char* scratch) noexcept;

}  // namespace dbfmt

#endif  // DBFMT_TABLE_NUMBER_DECIMALS_H
