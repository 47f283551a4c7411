// Number to text at a given count of significant digits, the rendering
// that record entry stores and measures.  std::to_chars gives C's %g
// layout without consulting the locale, so a host that switched to a
// decimal-comma locale still gets "2.5".
//
// Most numbers a host stores have few digits (2.5, 1234.25), and for them a
// short decimal m * 10^-d that reads back as the same double is quick to
// find, several times quicker than a rounding at 15 digits.  When such a
// decimal S has no more than P significant digits, P <= 15 and the number x
// is normal, S is also what %.{P}g writes: S reads back as x, so it lies
// within half a unit in the last place (ulp) of x, and for a normal x,
// ulp(x) <= |x| * 2^-52, which is below the spacing 10^(X - P + 1) of P-digit
// decimals around x (X its decimal exponent) as long as 10^P <= 2^52.  S is
// then the P-digit decimal nearest to x, the one %.{P}g rounds to, and %g
// chooses point or exponent form from that same exponent.  (Under another
// rounding mode the test "m / 10^d == x" still puts S within one ulp of x,
// and 10^15 * 4.5 <= 2^52 keeps that under half the spacing too.)  Every
// other number takes the long way.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform.h"

namespace dbfmt {
namespace platform {

namespace {

std::size_t CopyLiteral(const char* literal, char* out) noexcept {
    const std::size_t length = std::strlen(literal);
    std::memcpy(out, literal, length + 1);
    return length;
}

// The most digits for which a short decimal is the %g rounding (above).
constexpr int kShortDecimalDigits = 15;
// 10^d is exact in a double up to 10^22.
constexpr int kExactPowerMax = 22;
constexpr double kPowersOfTen[kExactPowerMax + 1] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr double kExactIntegerLimit = 9007199254740992.0;  // 2^53

// A number's significant digits and the decimal exponent of the first.
struct ShortDigits {
    bool negative;
    char digits[20];  // no point; the first `count` are significant
    int count;
    int exponent;
};

// Finds m and d with m / 10^d == |value| exactly in double arithmetic, the
// smallest such d, with m below 10^digits (or, for d = 0, below 2^53).
// Both m and 10^d are exact, and IEEE division rounds correctly, so the
// decimal m * 10^-d reads back as value.  False when there is none.
bool FindShortDecimal(double magnitude, int digits, std::uint64_t& m, int& d) noexcept {
    // The conversions below truncate; below 2^53 every integer is exact.
    if (magnitude < kExactIntegerLimit &&
        static_cast<double>(static_cast<std::uint64_t>(magnitude)) == magnitude) {
        m = static_cast<std::uint64_t>(magnitude);
        d = 0;
        return true;
    }
    const double limit = kPowersOfTen[digits];
    for (int power = 1; power <= kExactPowerMax; ++power) {
        const double scaled = magnitude * kPowersOfTen[power];
        if (scaled >= limit) return false;
        // The nearest integer is only a candidate: the division decides.
        // scaled - its whole part is exact, so the comparison rounds right.
        std::uint64_t candidate = static_cast<std::uint64_t>(scaled);
        if (scaled - static_cast<double>(candidate) >= 0.5) ++candidate;
        if (static_cast<double>(candidate) / kPowersOfTen[power] == magnitude) {
            m = candidate;
            d = power;
            return true;
        }
    }
    return false;
}

// Writes m's decimal digits to out, two at a time, and returns their count.
int WriteDigits(std::uint64_t m, char* out) noexcept {
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    int count = 1;
    for (std::uint64_t bound = 10; count < 20 && m >= bound; bound *= 10) ++count;
    char* p = out + count;
    while (m >= 100) {
        const std::size_t pair = static_cast<std::size_t>(m % 100) * 2;
        m /= 100;
        *--p = kPairs[pair + 1];
        *--p = kPairs[pair];
    }
    if (m >= 10) {
        *--p = kPairs[m * 2 + 1];
        *--p = kPairs[m * 2];
    } else {
        *--p = static_cast<char>('0' + m);
    }
    return count;
}

// value's digits when a short decimal of at most `digits` significant
// digits reads back as value; false otherwise.
bool ShortDecimal(double value, int digits, ShortDigits& out) noexcept {
    std::uint64_t m = 0;
    int d = 0;
    if (!FindShortDecimal(std::fabs(value), digits, m, d)) return false;
    out.negative = std::signbit(value);
    const int length = WriteDigits(m, out.digits);
    int count = length;
    while (count > 1 && out.digits[count - 1] == '0') --count;
    if (count > digits) return false;
    out.count = count;
    out.exponent = length - 1 - d;
    return true;
}

// Lays out the digits as %.{digits}g does, with the stored form's ending
// point.  Exponent form below 10^-4 or from 10^digits on.
std::size_t LayOut(const ShortDigits& s, int digits, char* out) noexcept {
    char* p = out;
    if (s.negative) *p++ = '-';
    if (s.exponent < -4 || s.exponent >= digits) {
        *p++ = s.digits[0];
        if (s.count > 1) {
            *p++ = '.';
            std::memcpy(p, s.digits + 1, static_cast<std::size_t>(s.count - 1));
            p += s.count - 1;
        }
        const int magnitude = s.exponent < 0 ? -s.exponent : s.exponent;
        *p++ = 'e';
        *p++ = s.exponent < 0 ? '-' : '+';
        if (magnitude >= 100) *p++ = static_cast<char>('0' + magnitude / 100);
        *p++ = static_cast<char>('0' + magnitude / 10 % 10);
        *p++ = static_cast<char>('0' + magnitude % 10);
    } else if (s.exponent < 0) {
        *p++ = '0';
        *p++ = '.';
        for (int z = -1; z > s.exponent; --z) *p++ = '0';
        std::memcpy(p, s.digits, static_cast<std::size_t>(s.count));
        p += s.count;
    } else if (s.exponent + 1 >= s.count) {  // a whole number: digits, zeros, point
        std::memcpy(p, s.digits, static_cast<std::size_t>(s.count));
        p += s.count;
        for (int z = s.count; z <= s.exponent; ++z) *p++ = '0';
        *p++ = '.';
    } else {
        const std::size_t whole = static_cast<std::size_t>(s.exponent) + 1;  // exponent >= 0 here
        std::memcpy(p, s.digits, whole);
        p += whole;
        *p++ = '.';
        std::memcpy(p, s.digits + whole, static_cast<std::size_t>(s.count) - whole);
        p += static_cast<std::size_t>(s.count) - whole;
    }
    *p = '\0';
    return static_cast<std::size_t>(p - out);
}

}  // namespace

std::size_t FormatNumber(double value, int digits, char* out) noexcept {
    if (std::isnan(value)) return CopyLiteral("nan", out);
    if (std::isinf(value)) return CopyLiteral(value < 0 ? "-inf" : "inf", out);

    ShortDigits short_digits;
    if (digits <= kShortDecimalDigits && ShortDecimal(value, digits, short_digits)) {
        return LayOut(short_digits, digits, out);
    }

    // kNumberTextMax leaves room for the point added below and the NUL.
    const std::to_chars_result converted =
        std::to_chars(out, out + kNumberTextMax - 2, value, std::chars_format::general, digits);
    std::size_t length = static_cast<std::size_t>(converted.ptr - out);

    // %g drops the point of a whole number; the stored form keeps it, since
    // the writers recognise a whole number by its ending point.
    if (std::memchr(out, 'e', length) == nullptr && std::memchr(out, '.', length) == nullptr) {
        out[length++] = '.';
    }
    out[length] = '\0';
    return length;
}

double Fraction(double value) noexcept {
    double whole = 0.0;
    // mingw-w64's modf gives -3.0 the fraction +0.0; C gives it -0.0.
    return std::copysign(std::modf(value, &whole), value);
}

}  // namespace platform
}  // namespace dbfmt
