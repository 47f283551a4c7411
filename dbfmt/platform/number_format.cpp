// Number to text at a given count of significant digits, the rendering
// that record entry stores and measures.  std::to_chars gives C's %g
// layout without consulting the locale, so a host that switched to a
// decimal-comma locale still gets "2.5".
#include <charconv>
#include <cmath>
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

}  // namespace

std::size_t FormatNumber(double value, int digits, char* out) noexcept {
    if (std::isnan(value)) return CopyLiteral("nan", out);
    if (std::isinf(value)) return CopyLiteral(value < 0 ? "-inf" : "inf", out);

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
    return std::modf(value, &whole);
}

}  // namespace platform
}  // namespace dbfmt
