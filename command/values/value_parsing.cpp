#include "values/value_parsing.h"

#include <charconv>
#include <cstdint>
#include <cstring>

#include "values/date_forms.h"

namespace dbfmt_cli {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(std::string_view text) {
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return !text.empty();
}

int DigitsValue(std::string_view digits) {
    int value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return value;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

const char* MonthName(int month) {
    static const char* const kNames[] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
    return kNames[month - 1];
}

ParseResult Impossible(std::string reason) { return {ParseStatus::kImpossible, std::move(reason)}; }
ParseResult BadForm() { return {ParseStatus::kBadForm, {}}; }

bool EqualsIgnoringCase(std::string_view text, const char* word) {
    const std::size_t length = std::strlen(word);
    if (text.size() != length) return false;
    for (std::size_t i = 0; i < length; ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return true;
}

}  // namespace

// Most numbers in tables are short decimals such as 1234.25: with at most
// 15 digits they are an exact integer divided by an exact power of ten, and
// one division rounds correctly, so the result equals from_chars' own.
bool ParseShortDecimal(std::string_view text, double& value) {
    static const double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* at = text.data();
    const char* const end = at + text.size();
    const bool negative = at != end && *at == '-';
    if (negative) ++at;
    // The digits before and after the point, one loop each; a value of
    // more than 15 digits is refused below, so that its wrapped sum is
    // never used.
    std::uint64_t digits = 0;
    const char* const first = at;
    // A byte less '0' is a digit when below 10, as an unsigned number: one
    // test a byte.
    unsigned digit = 0;
    while (at != end && (digit = static_cast<unsigned char>(*at) - static_cast<unsigned>('0')) < 10) {
        digits = digits * 10 + digit;
        ++at;
    }
    std::ptrdiff_t count = at - first;
    std::ptrdiff_t decimals = 0;
    if (at != end && *at == '.') {
        const char* const fraction = ++at;
        while (at != end && (digit = static_cast<unsigned char>(*at) - static_cast<unsigned>('0')) < 10) {
            digits = digits * 10 + digit;
            ++at;
        }
        decimals = at - fraction;
        count += decimals;
    }
    if (at != end || count == 0 || count > 15) return false;
    const double magnitude = static_cast<double>(digits) / kPowers[decimals];
    value = negative ? -magnitude : magnitude;
    return true;
}

// ParseShortDecimal's test alone: the same forms, without the sum, whose
// chain of multiplications is what takes the time.
bool IsShortDecimal(std::string_view text) {
    const char* at = text.data();
    const char* const end = at + text.size();
    if (at != end && *at == '-') ++at;
    const char* const first = at;
    while (at != end && IsDigit(*at)) ++at;
    std::ptrdiff_t count = at - first;
    if (at != end && *at == '.') {
        const char* const fraction = ++at;
        while (at != end && IsDigit(*at)) ++at;
        count += at - fraction;
    }
    return at == end && count != 0 && count <= 15;
}

ParseResult ParseNumber(std::string_view text, double& value) {
    const bool plus = !text.empty() && text.front() == '+';
    if (plus) text.remove_prefix(1);
    // One sign at most: "++1" and "+-1" are no numbers.
    if (text.empty() || text.front() == '+' || (plus && text.front() == '-')) return BadForm();
    if (ParseShortDecimal(text, value)) return {};
    // from_chars also reads "inf", "nan" and friends; a table of numbers has
    // no use for them, so only digits, a sign, a point and an exponent pass,
    // the exponent with its sign as writers give it (1e+15, 1e-07).
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool exponent_plus = c == '+' && i > 0 && (text[i - 1] == 'e' || text[i - 1] == 'E');
        const bool allowed =
            (c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E' || exponent_plus;
        if (!allowed) return BadForm();
    }
    const char* end = text.data() + text.size();
    const std::from_chars_result parsed = std::from_chars(text.data(), end, value);
    if (parsed.ec == std::errc::result_out_of_range) return Impossible("it is too large or too small");
    if (parsed.ec != std::errc() || parsed.ptr != end) return BadForm();
    return {};
}

bool IsNumber(std::string_view text) {
    const bool plus = !text.empty() && text.front() == '+';
    const std::string_view unsigned_text = plus ? text.substr(1) : text;
    if (!unsigned_text.empty() && unsigned_text.front() != '+' && !(plus && unsigned_text.front() == '-') &&
        IsShortDecimal(unsigned_text))
        return true;
    double value = 0;
    return ParseNumber(text, value).status == ParseStatus::kOk;
}

std::size_t SignificantDigits(std::string_view text, char point) {
    std::size_t first = std::string_view::npos, last = 0, count = 0;
    for (std::size_t i = 0; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] == point || !IsDigit(text[i])) continue;
        if (text[i] != '0') {
            if (first == std::string_view::npos) first = count;
            last = count;
        }
        ++count;  // digits of the mantissa so far, the point left out
    }
    return first == std::string_view::npos ? 0 : last - first + 1;
}

ParseResult ParseDate(std::string_view text, DateTimeText& out, DateForm form) {
    // The digits in the order YYYYMMDD, wherever the form puts them.
    char digits[8];
    const auto take = [&](std::size_t at, std::size_t count, char* to) { text.copy(to, count, at); };
    if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
        take(0, 4, digits), take(5, 2, digits + 4), take(8, 2, digits + 6);
    } else if (DateDigitsInForm(text, form, digits)) {
        // MM/DD/YYYY unless --date-format names another form.
    } else if (text.size() == 8) {
        take(0, 8, digits);
    } else {
        return BadForm();
    }
    const std::string_view d(digits, sizeof digits);
    if (!AllDigits(d)) return BadForm();

    const int year = DigitsValue(d.substr(0, 4));
    const int month = DigitsValue(d.substr(4, 2));
    const int day = DigitsValue(d.substr(6, 2));
    if (year == 0) return Impossible("there is no year 0");
    if (month < 1 || month > 12) return Impossible("there is no month " + std::to_string(month));
    const int days = DaysInMonth(year, month);
    if (day < 1 || day > days) {
        return Impossible(std::string(MonthName(month)) + " " + std::to_string(year) + " has " +
                          std::to_string(days) + " days");
    }
    std::memcpy(out.data(), digits, 8);
    out[8] = '\0';
    return {};
}

ParseResult ParseTime(std::string_view text, DateTimeText& out) {
    // The digits in the order HHMMSShh, wherever the form puts them.
    char digits[8];
    const auto take = [&](std::size_t at, std::size_t count, char* to) { text.copy(to, count, at); };
    if ((text.size() == 8 || text.size() == 11) && text[2] == ':' && text[5] == ':') {
        take(0, 2, digits), take(3, 2, digits + 2), take(6, 2, digits + 4);
        if (text.size() == 11) {
            if (text[8] != '.') return BadForm();
            take(9, 2, digits + 6);
        } else {
            digits[6] = digits[7] = '0';
        }
    } else if (text.size() == 8) {
        take(0, 8, digits);
    } else {
        return BadForm();
    }
    const std::string_view d(digits, sizeof digits);
    if (!AllDigits(d)) return BadForm();

    if (DigitsValue(d.substr(0, 2)) > 23) return Impossible("hours run from 00 to 23");
    if (DigitsValue(d.substr(2, 2)) > 59) return Impossible("minutes run from 00 to 59");
    if (DigitsValue(d.substr(4, 2)) > 59) return Impossible("seconds run from 00 to 59");
    std::memcpy(out.data(), digits, 8);
    out[8] = '\0';
    return {};
}

ParseResult ParseLogical(std::string_view text, char& flag) {
    // The one-letter words first: they are the common ones.
    if (text.size() == 1) {
        switch (text[0]) {
            case 'T':
            case 't':
            case 'Y':
            case 'y':
            case '1':
                flag = 1;
                return {};
            case 'F':
            case 'f':
            case 'N':
            case 'n':
            case '0':
                flag = 0;
                return {};
            default:
                return BadForm();
        }
    }
    for (const char* word : {"true", "yes"}) {
        if (EqualsIgnoringCase(text, word)) {
            flag = 1;
            return {};
        }
    }
    for (const char* word : {"false", "no"}) {
        if (EqualsIgnoringCase(text, word)) {
            flag = 0;
            return {};
        }
    }
    return BadForm();
}

}  // namespace dbfmt_cli
