// The stored forms of numbers, derived apart from the library: from the C
// library's own %g conversion, so that a fault in the library's faster
// renderer shows as a difference.
#ifndef DBFMT_FUZZ_EXPECTED_VALUES_H
#define DBFMT_FUZZ_EXPECTED_VALUES_H

#include <cstddef>
#include <string>

namespace dbfmt_fuzz {

// value as "%.{digits}g" gives it, NaN without a sign, and a whole number
// in point form ending with its point ("12.", "-0.").
std::string StoredNumber(double value, int digits);

// The fraction digits that the decimal count takes from value: its
// fraction alone at 12 significant digits, less the leading "0." or "-0.";
// none when the fraction is zero of either sign.
std::size_t FractionDigits(double value);

// The point form of a stored number in exponent form ("1.5e-07" gives
// "0.00000015", "1e+20" gives "100000000000000000000."), or "" for a text in
// point form, inf, nan, or a point form longer than 254 characters.
std::string PointForm(const std::string& stored);

// The decimal count a stored number adds to its column: the point form's
// decimals where there is one; else FractionDigits, but never more than
// the decimal places of the stored text (exponent form: the mantissa's
// decimals less the exponent; inf and nan: none).
std::size_t ExpectedDecimals(double value, const std::string& stored);

}  // namespace dbfmt_fuzz

#endif  // DBFMT_FUZZ_EXPECTED_VALUES_H
