// What a stored number's text says of its value.  AddRecord stores every
// number as its 15-digit rendering, in point form ("2207.01", "12.") or, for
// magnitudes of 1e15 and more or below 1e-4, in exponent form ("1e+20",
// "-2.5e-07"); a dBASE numeric field holds only the point form.
#ifndef DBFMT_TABLE_NUMBER_TEXT_H
#define DBFMT_TABLE_NUMBER_TEXT_H

#include <cstddef>
#include <cstdint>

#include "dbfmt.h"

namespace dbfmt {

// The longest point form written for a number in exponent form: a dBASE
// field's room.  A number whose point form would be longer keeps its
// exponent text.
constexpr std::size_t kPointFormMax = DBASE_FIELD_MAX;

struct NumberText {
    // Decimal places of the value the text shows: in point form the digits
    // after the point; in exponent form the mantissa's digits after its
    // point less the exponent, at least 0; none for inf, -inf and nan.
    std::uint32_t decimals;
    // For a text in exponent form whose point form fits kPointFormMax: the
    // length of that point form; else 0.
    std::uint32_t point_form_length;
    // Characters before the point in the point form that the dBASE file
    // writes (the sign included: 2 for "-0.5"); 0 for a text that it writes
    // unpadded or not at all: inf, nan, an exponent text kept as it is.
    std::uint32_t whole;
};

// text is a number as AddRecord stores it (any other text may be taken for
// one: only stored numbers are passed here).
NumberText DescribeNumberText(const char* text, std::size_t length) noexcept;

// Writes the point form of a text in exponent form (one whose
// point_form_length is not 0) into out, which holds point_form_length + 1
// bytes, with a NUL, and returns its length.  The digits are moved, not
// computed: 1.5e+20 gives "150000000000000000000.", -2.5e-07 gives
// "-0.00000025".  A whole number ends with its point, as a stored whole
// number in point form does.
std::size_t WritePointForm(const char* text, std::size_t length, char* out) noexcept;

}  // namespace dbfmt

#endif  // DBFMT_TABLE_NUMBER_TEXT_H
