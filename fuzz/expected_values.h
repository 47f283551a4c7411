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

}  // namespace dbfmt_fuzz

#endif  // DBFMT_FUZZ_EXPECTED_VALUES_H
