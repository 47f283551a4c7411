#include "number_text.h"

#include <cstring>

namespace dbfmt {

namespace {

bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// The parts of a number's text: [-]digits[.digits][e(+|-)digits].
struct Parts {
    bool negative;
    const char* whole;  // the mantissa's digits before its point
    std::size_t whole_digits;
    const char* fraction;  // the mantissa's digits after its point
    std::size_t fraction_digits;
    bool exponent_form;
    long exponent;
};

// False for a text that is no number of these forms: inf, nan, empty.
bool Split(const char* text, std::size_t length, Parts& parts) noexcept {
    std::size_t i = 0;
    parts.negative = length > 0 && text[0] == '-';
    if (parts.negative) ++i;
    parts.whole = text + i;
    while (i < length && IsDigit(text[i])) ++i;
    parts.whole_digits = static_cast<std::size_t>(text + i - parts.whole);
    if (parts.whole_digits == 0) return false;
    parts.fraction = text + i;
    parts.fraction_digits = 0;
    if (i < length && text[i] == '.') {
        parts.fraction = text + ++i;
        while (i < length && IsDigit(text[i])) ++i;
        parts.fraction_digits = static_cast<std::size_t>(text + i - parts.fraction);
    }
    parts.exponent_form = i < length && text[i] == 'e';
    parts.exponent = 0;
    if (!parts.exponent_form) return i == length;
    ++i;
    const bool negative_exponent = i < length && text[i] == '-';
    if (i < length && (text[i] == '-' || text[i] == '+')) ++i;
    if (i == length) return false;
    for (; i < length; ++i) {
        if (!IsDigit(text[i]) || parts.exponent > 100000) return false;
        parts.exponent = parts.exponent * 10 + (text[i] - '0');
    }
    if (negative_exponent) parts.exponent = -parts.exponent;
    return true;
}

// Decimal places of the value: fraction digits less the exponent, at least 0.
long PointDecimals(const Parts& parts) noexcept {
    const long decimals = static_cast<long>(parts.fraction_digits) - parts.exponent;
    return decimals > 0 ? decimals : 0;
}

// Digits before the point in the point form, 0 when the value is below 1
// (the point form then begins with "0.").
long PointWholeDigits(const Parts& parts) noexcept {
    const long whole = static_cast<long>(parts.whole_digits) + parts.exponent;
    return whole > 0 ? whole : 0;
}

std::size_t PointFormLength(const Parts& parts) noexcept {
    const long whole = PointWholeDigits(parts);
    return (parts.negative ? 1 : 0) + static_cast<std::size_t>(whole > 0 ? whole : 1) + 1 +
           static_cast<std::size_t>(PointDecimals(parts));
}

// The counts are those of a text of at most a few hundred characters.
NumberText Described(std::size_t decimals, std::size_t point_form_length, std::size_t whole) noexcept {
    return {static_cast<std::uint32_t>(decimals), static_cast<std::uint32_t>(point_form_length),
            static_cast<std::uint32_t>(whole)};
}

}  // namespace

NumberText DescribeNumberText(const char* text, std::size_t length) noexcept {
    // The usual case, a text in point form, read from its end: the digits
    // after its point.  A stored number's text that ends in digits and a
    // point before them is in point form.
    std::size_t i = length;
    while (i > 0 && IsDigit(text[i - 1])) --i;
    if (i > 0 && text[i - 1] == '.') return Described(length - i, 0, i - 1);
    Parts parts{};
    if (!Split(text, length, parts)) return Described(0, 0, 0);
    const std::size_t decimals = static_cast<std::size_t>(PointDecimals(parts));
    if (!parts.exponent_form) return Described(decimals, 0, length - decimals - (decimals > 0 ? 1 : 0));
    const std::size_t point_length = PointFormLength(parts);
    if (point_length > kPointFormMax) return Described(decimals, 0, 0);
    return Described(decimals, point_length, point_length - decimals - 1);
}

std::size_t WritePointForm(const char* text, std::size_t length, char* out) noexcept {
    Parts parts{};
    if (!Split(text, length, parts) || !parts.exponent_form) return 0;
    // The mantissa's digits in a row, read by their place in the point form.
    const std::size_t digits = parts.whole_digits + parts.fraction_digits;
    auto digit = [&](long index) -> char {
        if (index < 0 || static_cast<std::size_t>(index) >= digits) return '0';
        const std::size_t i = static_cast<std::size_t>(index);
        return i < parts.whole_digits ? parts.whole[i] : parts.fraction[i - parts.whole_digits];
    };
    // Place p of the point form (0 for the first digit before the point,
    // counted from the left) holds mantissa digit p - shift.
    const long whole = PointWholeDigits(parts);
    const long shift = whole - static_cast<long>(parts.whole_digits) - parts.exponent;
    std::size_t n = 0;
    if (parts.negative) out[n++] = '-';
    if (whole == 0) out[n++] = '0';
    for (long p = 0; p < whole; ++p) out[n++] = digit(p - shift);
    out[n++] = '.';
    const long decimals = PointDecimals(parts);
    for (long p = whole; p < whole + decimals; ++p) out[n++] = digit(p - shift);
    out[n] = '\0';
    return n;
}

}  // namespace dbfmt
