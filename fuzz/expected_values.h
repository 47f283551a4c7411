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

// A stored number brought to a decimal count as the files write it: a text
// in point form gains zeros up to decimals fraction digits (never loses
// one), and with decimals 0 its ending point is dropped; any other text
// stays as it is.
std::string Padded(const std::string& number, std::size_t decimals);

// What the dBASE file writes for a stored number at a decimal count: blank
// for inf, -inf and nan; else its point form (the stored text itself, or
// PointForm of an exponent text, which keeps its text where that is "")
// Padded to the count.
std::string DbaseNumber(const std::string& stored, std::size_t decimals);

// The bytes of a dBASE number field of field_length (1 to 254) bytes for a
// stored number at a decimal count, whatever figures a host set: blank for
// a missing value, inf, -inf and nan; else the first of these forms that
// fits, right-justified: the point form (DbaseNumber's text before its
// padding) with as many of the zeros up to the decimal count as fit, at
// least one; the point form without the point that ends a whole number,
// or as it is; without the 0 before the point of a number below 1.  A
// point form longer than 254 characters is the stored exponent text, its
// only form.  Where none fits, the field is all '*'.
std::string DbaseField(const std::string& stored, std::size_t field_length, std::size_t decimals);

// The room one stored number needs in its column: the longer of its
// stored text and its DbaseNumber.
std::size_t NumberRoom(const std::string& stored, std::size_t decimals);

// The display form of a stored date ('D', MM/DD/YYYY) or time ('T',
// HH:MM:SS.hh) from its first eight characters: each group takes the
// characters of its positions that the value has, and every separator
// stays unless the value is empty.
std::string DisplayDateTime(const std::string& stored, char type);

}  // namespace dbfmt_fuzz

#endif  // DBFMT_FUZZ_EXPECTED_VALUES_H
