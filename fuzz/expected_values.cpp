/*
 * Predicts, by editing strings, how a number's text, decimal count and field bytes should come
 * out, starting from what snprintf gives. ReadMantissa splits a stored text into sign, digits and
 * point position, and PointForm and Decimals work from those parts. An empty result from PointForm
 * means there is no usable point form, so its callers fall back to the stored text. Padded sets
 * the length of the fraction for DbaseNumber, while DbaseField picks the first form that fits its
 * width. Dates and times take a separate path that only cuts and joins characters.
 */
#include "expected_values.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace dbfmt_fuzz {

std::string StoredNumber(double value, int digits) {
    // The C library may print a sign with a NaN; one fixed spelling lets the functions below test
    // for it with ==.
    if (std::isnan(value)) return "nan";
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    std::string stored = text;
    // A point, an exponent or the letters of inf all stop the search, so only a bare whole number
    // such as "12" gains a point.
    if (stored.find_first_not_of("-0123456789") == std::string::npos) stored += '.';
    return stored;
}

std::size_t FractionDigits(double value) {
    double whole = 0.0;
    const double fraction = std::modf(value, &whole);
    if (fraction == 0.0) return 0;
    // Rounding to 12 digits hides binary error: 12.1 leaves about 0.09999999999999964, which
    // becomes "0.1" and counts as one decimal.
    const std::string text = StoredNumber(fraction, 12);
    return text.size() - (text[0] == '-' ? 3 : 2);
}

namespace {

// The digits of a stored number's mantissa, its sign, and where its point
// stands among them once the exponent is applied; false for inf and nan.
struct Mantissa {
    bool negative = false;
    std::string digits;
    long point = 0;  // digits before the point
    bool exponent_form = false;
};

bool ReadMantissa(const std::string& stored, Mantissa& m) {
    std::string text = stored;
    m.negative = !text.empty() && text[0] == '-';
    if (m.negative) text.erase(0, 1);
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    const std::size_t e = text.find('e');
    m.exponent_form = e != std::string::npos;
    const long exponent = m.exponent_form ? std::strtol(text.c_str() + e + 1, nullptr, 10) : 0;
    std::string mantissa = text.substr(0, e);
    const std::size_t dot = mantissa.find('.');
    // May fall outside the digits: "1.5e-07" has digits "15" and point 1 - 7 = -6, and "1e+20" has
    // digits "1" and point 21.
    m.point = static_cast<long>(dot == std::string::npos ? mantissa.size() : dot) + exponent;
    if (dot != std::string::npos) mantissa.erase(dot, 1);
    m.digits = mantissa;
    return true;
}

std::size_t Decimals(const Mantissa& m) {
    // Signed, so that "1e+20" gives 1 - 21 = -20 and then 0 instead of wrapping; "1.5e-07" gives 2
    // + 6 = 8.
    const long decimals = static_cast<long>(m.digits.size()) - m.point;
    return decimals > 0 ? static_cast<std::size_t>(decimals) : 0;
}

}  // namespace

std::string PointForm(const std::string& stored) {
    Mantissa m;
    if (!ReadMantissa(stored, m) || !m.exponent_form) return "";
    std::string form;
    const long size = static_cast<long>(m.digits.size());
    if (m.point <= 0) {
        form = "0." + std::string(static_cast<std::size_t>(-m.point), '0') + m.digits;
    } else if (m.point >= size) {
        form = m.digits + std::string(static_cast<std::size_t>(m.point - size), '0') + ".";
    } else {
        form = m.digits.substr(0, static_cast<std::size_t>(m.point)) + "." +
               m.digits.substr(static_cast<std::size_t>(m.point));
    }
    if (m.negative) form = "-" + form;
    // The sign and the point count towards the 254 characters.
    return form.size() <= 254 ? form : "";
}

std::size_t ExpectedDecimals(double value, const std::string& stored) {
    const std::string point_form = PointForm(stored);
    if (!point_form.empty()) return point_form.size() - point_form.find('.') - 1;
    Mantissa m;
    if (!ReadMantissa(stored, m)) return 0;
    const std::size_t cap = Decimals(m);
    const std::size_t digits = FractionDigits(value);
    // For 1234.5678 stored as "1234.57" the fraction has 4 digits, but the text shows only 2, so
    // the result is 2.
    return digits < cap ? digits : cap;
}

namespace {

bool InPointForm(const std::string& text) {
    const std::size_t digits = text[0] == '-' ? 1 : 0;
    const std::size_t point = text.find('.');
    // At least one digit must stand before the point, none need follow it: "12." passes, "-.5"
    // does not.
    return point != std::string::npos && point > digits &&
           text.find_first_not_of("0123456789", digits) == point &&
           text.find_first_not_of("0123456789", point + 1) == std::string::npos;
}

}  // namespace

std::string Padded(const std::string& number, std::size_t decimals) {
    if (number.empty() || !InPointForm(number)) return number;
    if (decimals == 0) return number.back() == '.' ? number.substr(0, number.size() - 1) : number;
    const std::size_t fraction = number.size() - number.find('.') - 1;
    return fraction >= decimals ? number : number + std::string(decimals - fraction, '0');
}

std::string DbaseNumber(const std::string& stored, std::size_t decimals) {
    if (stored == "nan" || stored.find("inf") != std::string::npos) return "";
    const std::string point_form = PointForm(stored);
    return Padded(point_form.empty() ? stored : point_form, decimals);
}

std::string DbaseField(const std::string& stored, std::size_t field_length, std::size_t decimals) {
    if (stored.empty() || stored == "nan" || stored.find("inf") != std::string::npos)
        return std::string(field_length, ' ');
    const std::string point_form = PointForm(stored);
    const std::string number = point_form.empty() ? stored : point_form;
    std::vector<std::string> forms;
    if (InPointForm(number)) {
        const std::size_t fraction = number.size() - number.find('.') - 1;
        // Tries the most zeros first: "0.5" at 3 decimals in 4 bytes fails with two zeros and fits
        // with one, as "0.50".
        for (std::size_t zeros = decimals > fraction ? decimals - fraction : 0; zeros > 0; --zeros) {
            if (number.size() + zeros <= field_length) {
                forms.push_back(number + std::string(zeros, '0'));
                break;
            }
        }
        forms.push_back(fraction == 0 ? number.substr(0, number.size() - 1) : number);
        const std::size_t zero = number[0] == '-' ? 1 : 0;
        // "-0.5" becomes "-.5"; without the fraction test, "0." would be reduced to a lone point.
        if (fraction > 0 && number.compare(zero, 2, "0.") == 0)
            forms.push_back(number.substr(0, zero) + number.substr(zero + 1));
    } else {
        forms.push_back(number);
    }
    for (const std::string& form : forms) {
        if (form.size() <= field_length) return std::string(field_length - form.size(), ' ') + form;
    }
    return std::string(field_length, '*');
}

std::size_t NumberRoom(const std::string& stored, std::size_t decimals) {
    return std::max(stored.size(), DbaseNumber(stored, decimals).size());
}

std::string DisplayDateTime(const std::string& stored, char type) {
    const std::string value = stored.substr(0, 8);
    if (value.empty()) return "";
    struct Group {
        std::size_t first, length;
        const char* before;
    };
    static const Group kDate[] = {{4, 2, ""}, {6, 2, "/"}, {0, 4, "/"}};
    static const Group kTime[] = {{0, 2, ""}, {2, 2, ":"}, {4, 2, ":"}, {6, 2, "."}};
    std::string display;
    const Group* groups = type == 'D' ? kDate : kTime;
    for (std::size_t g = 0; g < (type == 'D' ? 3u : 4u); ++g) {
        display += groups[g].before;
        // substr throws when its start is past the end, so a short value skips the group: "2024"
        // as a date gives "//2024".
        if (groups[g].first < value.size()) display += value.substr(groups[g].first, groups[g].length);
    }
    return display;
}

}  // namespace dbfmt_fuzz
