#include "values/number_forms.h"

#include "values/decimal_comma.h"
#include "values/value_parsing.h"

namespace dbfmt_cli {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The end of the integer part, where grouped digits stop: at the point,
// an exponent or the end.  False where a separator stands out of place.
bool GroupsInPlace(std::string_view text, char thousands, std::size_t start, std::size_t& end) {
    std::size_t at = start;
    while (at < text.size() && IsDigit(text[at])) ++at;
    const std::size_t first = at - start;
    if (first == 0 || first > 3) return false;
    bool grouped = false;
    while (at < text.size() && text[at] == thousands) {
        std::size_t digits = 0;
        for (++at; at < text.size() && IsDigit(text[at]); ++at) ++digits;
        if (digits != 3) return false;
        grouped = true;
    }
    // "0,123" is a code or a decimal, not a grouped number.
    if (grouped && text[start] == '0') return false;
    end = at;
    return true;
}

}  // namespace

const char* const kThousandsList = ", (comma), . (point), ' (apostrophe) or a space";

bool IsThousandsSeparator(char c) { return c == ',' || c == '.' || c == '\'' || c == ' '; }

std::string_view WithoutThousands(std::string_view text, char thousands, char point, std::string& buffer) {
    if (thousands == 0 || text.find(thousands) == std::string_view::npos) return text;
    const std::size_t start = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    std::size_t end = 0;
    if (!GroupsInPlace(text, thousands, start, end)) return text;
    // Past the integer part only the point, decimals and an exponent.
    if (end < text.size() && text[end] != point && text[end] != 'e' && text[end] != 'E') return text;
    if (text.find(thousands, end) != std::string_view::npos) return text;
    buffer.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i >= end || text[i] != thousands) buffer.push_back(text[i]);
    }
    return buffer;
}

bool IsNumberInForm(std::string_view text, char point, char thousands) {
    std::string buffer;
    const std::string_view plain = WithoutThousands(text, thousands, point, buffer);
    return point == ',' ? IsCommaNumber(plain) : IsNumber(plain);
}

std::size_t WrittenDecimals(std::string_view text, char point) {
    // An exponent form's digits say how precise the number is, not how
    // many decimals a column shows (numpy writes 1.5 as
    // 1.500000000000000000e+00): such a number counts no decimals as
    // written, and its value's own digits set the field's.  One loop finds
    // the exponent and counts the digits: every number cell passes here.
    constexpr long kKeptDigits = 15;
    long whole = 0, fraction = 0;
    long first = -1;  // the place of the first digit that is not 0
    bool after_point = false;
    for (const char c : text) {
        if (c == 'e' || c == 'E') return 0;
        if (c == point) after_point = true;
        if (!IsDigit(c)) continue;  // the point or the sign
        if (c != '0' && first < 0) first = whole + fraction;
        ++(after_point ? fraction : whole);
    }
    // The first significant digit stands at 10 to the power whole - 1 -
    // first; the 15th at 14 places below it.
    const long kept = first < 0 ? kKeptDigits : kKeptDigits - 1 - (whole - 1 - first);
    const long written = fraction > kept ? kept : fraction;
    return written > 0 ? static_cast<std::size_t>(written) : 0;
}

std::string ThousandsOption(char thousands) {
    switch (thousands) {
        case '\'':
            return "--thousands \"'\"";
        case ' ':
            return "--thousands ' '";
        default:
            return std::string("--thousands ") + thousands;
    }
}

std::string ThousandsOptionFor(std::string_view text, bool decimal_comma) {
    struct Form {
        char thousands;
        char point;
    };
    static const Form kForms[] = {{',', '.'}, {'.', ','}, {'\'', '.'}, {'\'', ','}, {' ', '.'}, {' ', ','}};
    for (const Form& form : kForms) {
        if (decimal_comma && form.point != ',') continue;
        if (text.find(form.thousands) == std::string_view::npos) continue;
        if (!IsNumberInForm(text, form.point, form.thousands)) continue;
        return ThousandsOption(form.thousands) +
               (form.point == ',' && !decimal_comma ? " --decimal-comma" : "");
    }
    return {};
}

}  // namespace dbfmt_cli
