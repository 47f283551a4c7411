#include "dbase_number.h"

#include <cstring>

#include "../table/number_text.h"

namespace dbfmt {

namespace {

// inf, -inf and nan: no dBASE reader takes them as numbers, and all take a
// blank field as a missing value.
bool IsNonFinite(const char* text) noexcept {
    const char first = text[0];
    if (static_cast<unsigned char>(first - '0') <= 9) return false;  // the usual case, a digit
    return first == 'i' || first == 'n' || (first == '-' && text[1] == 'i');
}

// A number in point form, [-]digits.[digits], by its parts.
struct PointParts {
    std::size_t sign;      // 1 for a leading '-', else 0
    std::size_t whole;     // digits before the point
    std::size_t fraction;  // digits after it
};

// False for a text not in point form (an exponent text kept as stored).
// exponent: whether the text holds an 'e', which the caller looked for.
bool SplitPointForm(const char* text, std::size_t length, bool exponent, PointParts& parts) noexcept {
    if (exponent) return false;
    const char* point = static_cast<const char*>(std::memchr(text, '.', length));
    if (point == nullptr) return false;
    parts.sign = text[0] == '-' ? 1 : 0;
    parts.whole = static_cast<std::size_t>(point - text) - parts.sign;
    parts.fraction = length - parts.sign - parts.whole - 1;
    return parts.whole > 0;
}

// Lays the field out from its characters at the buffer's start: right-
// justified, the zeros of padding written behind them.
void RightJustify(char* text, std::size_t length, std::size_t zeros, std::size_t field_length) noexcept {
    const std::size_t spaces = field_length - length - zeros;
    std::memmove(text + spaces, text, length);
    std::memset(text, ' ', spaces);
    std::memset(text + spaces + length, '0', zeros);
}

// Fits a number in point form, the longest form first.  All forms are the
// same number: only zeros of padding, a point with no digit after it and
// the 0 before the point of a number below 1 are left out.  exponent: as
// for SplitPointForm.
bool FitPointForm(char* text, std::size_t length, std::size_t field_length, std::size_t decimals,
                  bool exponent) noexcept {
    PointParts parts{};
    if (!SplitPointForm(text, length, exponent, parts)) {
        if (length > field_length) return false;
        RightJustify(text, length, 0, field_length);
        return true;
    }
    const std::size_t wanted = decimals > parts.fraction ? decimals - parts.fraction : 0;
    if (length < field_length && wanted > 0) {  // the point and at least one zero
        const std::size_t room = field_length - length;
        RightJustify(text, length, wanted < room ? wanted : room, field_length);
        return true;
    }
    if (parts.fraction == 0) {  // a whole number: its digits alone
        if (length - 1 > field_length) return false;
        RightJustify(text, length - 1, 0, field_length);
        return true;
    }
    if (length <= field_length) {
        RightJustify(text, length, 0, field_length);
        return true;
    }
    const bool below_one = parts.whole == 1 && text[parts.sign] == '0';
    if (!below_one || length - 1 > field_length) return false;
    std::memmove(text + parts.sign, text + parts.sign + 1, length - parts.sign - 1);
    RightJustify(text, length - 1, 0, field_length);
    return true;
}

}  // namespace

void ShapeDbaseNumber(char* text, std::size_t length, std::size_t field_length,
                      std::uint16_t decimals) noexcept {
    if (length == 0 || IsNonFinite(text)) {
        std::memset(text, ' ', field_length);
        return;
    }
    const bool exponent = std::memchr(text, 'e', length) != nullptr;
    if (exponent) {
        const NumberText number = DescribeNumberText(text, length);
        if (number.point_form_length != 0) {
            // Shaped here, where any point form and any field fit, then
            // copied: text need only hold the field.
            char point_form[kPointFormMax + 1];
            length = WritePointForm(text, length, point_form);
            if (!FitPointForm(point_form, length, field_length, decimals, false)) {
                std::memset(text, '*', field_length);
                return;
            }
            std::memcpy(text, point_form, field_length);
            return;
        }
    }
    if (!FitPointForm(text, length, field_length, decimals, exponent)) std::memset(text, '*', field_length);
}

}  // namespace dbfmt
