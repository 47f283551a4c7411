#include "expected_values.h"

#include <cmath>
#include <cstdio>

namespace dbfmt_fuzz {

std::string StoredNumber(double value, int digits) {
    if (std::isnan(value)) return "nan";
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    std::string stored = text;
    if (stored.find_first_not_of("-0123456789") == std::string::npos) stored += '.';
    return stored;
}

std::size_t FractionDigits(double value) {
    double whole = 0.0;
    const double fraction = std::modf(value, &whole);
    if (fraction == 0.0) return 0;
    const std::string text = StoredNumber(fraction, 12);
    return text.size() - (text[0] == '-' ? 3 : 2);
}

}  // namespace dbfmt_fuzz
