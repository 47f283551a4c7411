/*
 * Turns the text of one cell into a number, a date, a time or a logical flag. Dates and times are
 * first reduced to eight plain digits, whichever form they came in, then range-checked and stored.
 * A result tells text of the wrong shape (kBadForm) from text of the right shape whose value
 * cannot exist (kImpossible, with a reason). The parsers do not trim, so surrounding blanks must
 * go through TrimBlanks first.
 */
#include "value_parsing.h"

#include <charconv>
#include <cstring>

namespace dbfmt_cli {

namespace {

bool AllDigits(std::string_view text) {
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return !text.empty();
}

// Expects digits that AllDigits has passed. The callers hand over at most four, so the int cannot
// overflow.
int DigitsValue(std::string_view digits) {
    int value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return value;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// month indexes the table, so it must already be 1 to 12. February has 29 days in 2000 but 28 in
// 1900.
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

// Only text is folded, and only ASCII letters, so word must be given in lower case.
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

// The result points into the caller's characters and lives no longer than they do. Text of blanks
// alone becomes empty.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

ParseResult ParseNumber(std::string_view text, double& value) {
    // from_chars does not accept a leading plus sign.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return BadForm();
    // from_chars also reads "inf", "nan" and friends; a table of numbers has
    // no use for them, so only digits, a sign, a point and an exponent pass.
    for (char c : text) {
        if (std::strchr("0123456789.-eE", c) == nullptr) return BadForm();
    }
    const char* end = text.data() + text.size();
    const std::from_chars_result parsed = std::from_chars(text.data(), end, value);
    if (parsed.ec == std::errc::result_out_of_range) return Impossible("it is too large or too small");
    // Reading stops at the first character that does not fit: 1.2.3 stops at the second point and
    // is refused. By then value may already hold 1.2, so use it only when the status is kOk.
    if (parsed.ec != std::errc() || parsed.ptr != end) return BadForm();
    return {};
}

ParseResult ParseDate(std::string_view text, DateTimeText& out) {
    std::string digits;
    // The length is tested first, which keeps the indexing within the text.
    if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
        digits.append(text.substr(0, 4)).append(text.substr(5, 2)).append(text.substr(8, 2));
    } else if (text.size() == 10 && text[2] == '/' && text[5] == '/') {
        // MM/DD/YYYY, as the comma-separated and column files show a date.
        digits.append(text.substr(6, 4)).append(text.substr(0, 2)).append(text.substr(3, 2));
    } else if (text.size() == 8) {
        digits.assign(text);
    }
    // digits is still empty when no form matched. Both 2024-01-31 and 01/31/2024 arrive here as
    // 20240131.
    if (digits.size() != 8 || !AllDigits(digits)) return BadForm();

    const int year = DigitsValue(std::string_view(digits).substr(0, 4));
    const int month = DigitsValue(std::string_view(digits).substr(4, 2));
    const int day = DigitsValue(std::string_view(digits).substr(6, 2));
    if (year == 0) return Impossible("there is no year 0");
    if (month < 1 || month > 12) return Impossible("there is no month " + std::to_string(month));
    const int days = DaysInMonth(year, month);
    // 2023-02-30 gives "February 2023 has 28 days".
    if (day < 1 || day > days) {
        return Impossible(std::string(MonthName(month)) + " " + std::to_string(year) + " has " +
                          std::to_string(days) + " days");
    }
    // out is written only after every check, so a failure leaves it as it was. It takes eight
    // digits and a closing NUL.
    std::memcpy(out.data(), digits.data(), 8);
    out[8] = '\0';
    return {};
}

ParseResult ParseTime(std::string_view text, DateTimeText& out) {
    std::string digits;
    // Eight characters fit both 09:05:07 and 09050700, so the colons decide. Without a fraction,
    // 00 is added to fill the last two digits, and both give 09050700.
    if ((text.size() == 8 || text.size() == 11) && text[2] == ':' && text[5] == ':') {
        digits.append(text.substr(0, 2)).append(text.substr(3, 2)).append(text.substr(6, 2));
        if (text.size() == 11) {
            if (text[8] != '.') return BadForm();
            digits.append(text.substr(9, 2));
        } else {
            digits.append("00");
        }
    } else if (text.size() == 8) {
        digits.assign(text);
    }
    if (digits.size() != 8 || !AllDigits(digits)) return BadForm();

    const std::string_view d(digits);
    if (DigitsValue(d.substr(0, 2)) > 23) return Impossible("hours run from 00 to 23");
    if (DigitsValue(d.substr(2, 2)) > 59) return Impossible("minutes run from 00 to 59");
    if (DigitsValue(d.substr(4, 2)) > 59) return Impossible("seconds run from 00 to 59");
    std::memcpy(out.data(), digits.data(), 8);
    out[8] = '\0';
    return {};
}

// flag changes only when a word matches. The digits 1 and 0 count as words here.
ParseResult ParseLogical(std::string_view text, char& flag) {
    for (const char* word : {"t", "y", "true", "yes", "1"}) {
        if (EqualsIgnoringCase(text, word)) {
            flag = 1;
            return {};
        }
    }
    for (const char* word : {"f", "n", "false", "no", "0"}) {
        if (EqualsIgnoringCase(text, word)) {
            flag = 0;
            return {};
        }
    }
    return BadForm();
}

}  // namespace dbfmt_cli
