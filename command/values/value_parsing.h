// Parsing of cell texts into the value forms that DbFormatter::AddRecord
// takes.  Nothing here consults the locale: "2.5" is a number and "2,5" is
// not, whatever the user's settings.
#ifndef DBFMT_COMMAND_VALUES_VALUE_PARSING_H
#define DBFMT_COMMAND_VALUES_VALUE_PARSING_H

#include <array>
#include <string>
#include <string_view>

#include "common/cells.h"
#include "common/value_forms.h"

namespace dbfmt_cli {

enum class ParseStatus {
    kOk,
    kBadForm,     // not written in any accepted form
    kImpossible,  // well formed, but no such date or time, or a number out of range
};

struct ParseResult {
    ParseStatus status = ParseStatus::kOk;
    std::string reason;  // for kImpossible: why, in words
};

// The eight characters YYYYMMDD or HHMMSShh and a NUL.
using DateTimeText = std::array<char, 9>;

// A decimal number such as 12, -3.5, +0.25 or 1.5e3.  Infinities, NaN,
// hexadecimal forms and numbers beyond the range of a double are refused.
ParseResult ParseNumber(std::string_view text, double& value);
// Whether ParseNumber takes text, found faster when the value is not needed.
bool IsNumber(std::string_view text);
// YYYYMMDD, YYYY-MM-DD or the form (MM/DD/YYYY by default; the day and
// the month of one digit or two), a real date of the Gregorian calendar.
ParseResult ParseDate(std::string_view text, DateTimeText& out, DateForm form = DateForm::kMonthDayYear);
// HHMMSShh, HH:MM:SS or HH:MM:SS.hh, a real time of day.
ParseResult ParseTime(std::string_view text, DateTimeText& out);
// T/F, Y/N, true/false, yes/no, 1/0 in any case; flag becomes 1 or 0.
ParseResult ParseLogical(std::string_view text, char& flag);

// A zero-padded integer part (08075, -007, +012; not 0 or 0.5), or an
// integer of more than 15 significant digits: a number of 15 significant
// digits, as the table keeps it, does not give the text back.  text is
// trimmed and is a number.
inline bool NumberLosesText(std::string_view text) {
    std::size_t at = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (text.size() > at + 1 && text[at] == '0' && text[at + 1] >= '0' && text[at + 1] <= '9') return true;
    if (text.size() <= 15 + at) return false;
    for (std::size_t i = at; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    return true;
}

// The significant digits of a number's mantissa, from its first digit
// that is not 0 to its last: 0.23837975086644292 has 17, 1.2345678901e10
// has 11, 1.500000000000000000 has 2.  text is a number (ParseNumber's
// forms, with point as its decimal point).
std::size_t SignificantDigits(std::string_view text, char point);

// A number with a point or an exponent whose mantissa has more than the 15
// significant digits the table keeps (integers are NumberLosesText's).
// Inline and quick for the short numbers that most cells hold.
inline bool NumberLosesDigits(std::string_view text, char point) {
    // 16 digits and a point take 17 characters at least.
    return text.size() > 16 && text.find_first_of(point == ',' ? ",eE" : ".eE") != std::string_view::npos &&
           SignificantDigits(text, point) > 15;
}

}  // namespace dbfmt_cli

#endif
