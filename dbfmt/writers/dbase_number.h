// A number as a dBASE numeric field holds it: a sign, digits and a point,
// right-justified in the field, the same number that the record stores, or
// nothing.  Fitting never rounds: a number is written in its point form,
// its fraction padded with zeros up to the column's decimal count as far as
// the field has room, and, where even the point form does not fit, in a
// shorter form of the same number (no point without digits after it, no 0
// before the point of a number below 1); where none fits, the field is
// filled with '*', as dBASE writers fill a field too narrow for its number,
// and readers take it for a missing value.
#ifndef DBFMT_WRITERS_DBASE_NUMBER_H
#define DBFMT_WRITERS_DBASE_NUMBER_H

#include <cstddef>
#include <cstdint>

namespace dbfmt {

// text holds a stored number of length characters (a value AddRecord
// stored, or empty for a missing one) in a buffer of at least
// max(length, field_length) + 1 bytes; field_length is the field's bytes,
// 1 to 254.  Leaves the field's bytes in text: the number as above, or
// spaces for a missing value, inf, -inf and nan.  A point form longer than
// the field is shaped in a buffer of its own, so no width or decimal count
// a host sets can make a form pass text.  A number whose point form would
// pass 254 characters (beyond about 1e253 or below 1e-253) is written as
// its stored exponent text, the only form the table has of it, where that
// fits.
void ShapeDbaseNumber(char* text, std::size_t length, std::size_t field_length,
                      std::uint16_t decimals) noexcept;

}  // namespace dbfmt

#endif  // DBFMT_WRITERS_DBASE_NUMBER_H
