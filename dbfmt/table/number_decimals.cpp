// The fraction of a number with binary noise renders with it at 12
// significant digits (2207.01's fraction is 0.0100000000002), so the count
// is the lesser of the digits that rendering shows and the stored text's.
// For most numbers that is the stored text's, which is proven here without
// rendering.  Let the stored text show d <= 12 digits after its point, m
// their integer (its last digit not 0), and f the value's fraction (exact,
// |f| < 1).  p = |f| * 10^d is within 10^12 * 2^-53 < 0.001 of the exact
// product.  Where |p - m| <= 0.25, |f| * 10^d lies more than 0.74 from every
// multiple of 10 (m lies at least 1 from them), so |f| lies farther than
// 0.74 * 10^-d >= 0.74 * 10^-12 from every decimal of fewer places, while
// its rounding to 12 significant digits moves it at most 0.5 * 10^-12 (and
// not up to 1): the rendering shows a digit that is not 0 at place d or
// later, in point form where |f| >= 10^-4, so at least d digits.
#include "number_decimals.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "../platform/platform.h"

namespace dbfmt {

namespace {

constexpr std::size_t kRenderedDigits = 12;
constexpr double kPointFormLeast = 1e-4;  // %g's point form, from 10^-4 on
constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
constexpr double kNearStoredDigits = 0.25;

// Fraction digits of value's fraction rendered alone at 12 significant
// digits: its text less the leading "0." (or "-0.").  A zero fraction, of
// either sign, has none; NaN counts as a fraction.
std::size_t FractionDigits(double value, char* scratch) noexcept {
    const double fraction = platform::Fraction(value);
    if (fraction == 0.0) return 0;
    const std::size_t length = platform::FormatNumber(fraction, kRenderedDigits, scratch);
    return scratch[0] == '-' ? length - 3 : length - 2;
}

// Whether value's fraction renders at 12 digits with at least the d digits
// after the point of its stored point-form text (above).
bool FractionShowsStoredDigits(double value, const char* text, std::size_t length, std::size_t d) noexcept {
    if (d >= sizeof kPowersOfTen / sizeof kPowersOfTen[0]) return false;
    const char* point = static_cast<const char*>(std::memchr(text, '.', length));
    if (point == nullptr || static_cast<std::size_t>(text + length - point - 1) != d ||
        text[length - 1] == '0')
        return false;
    std::uint64_t m = 0;
    for (const char* digit = point + 1; digit != text + length; ++digit) {
        if (*digit < '0' || *digit > '9') return false;
        m = m * 10 + static_cast<std::uint64_t>(*digit - '0');
    }
    const double fraction = std::fabs(platform::Fraction(value));
    if (!(fraction >= kPointFormLeast)) return false;
    return std::fabs(fraction * kPowersOfTen[d] - static_cast<double>(m)) <= kNearStoredDigits;
}

}  // namespace

std::size_t DecimalsOf(double value, const char* text, std::size_t length, const NumberText& stored,
                       char* scratch) noexcept {
    // A number in exponent form that the dBASE file shows in point form
    // needs that point form's decimals.
    if (stored.point_form_length != 0) return stored.decimals;
    if (stored.decimals == 0) return 0;
    if (FractionShowsStoredDigits(value, text, length, stored.decimals)) return stored.decimals;
    const std::size_t fraction_digits = FractionDigits(value, scratch);
    return fraction_digits < stored.decimals ? fraction_digits : stored.decimals;
}

}  // namespace dbfmt
