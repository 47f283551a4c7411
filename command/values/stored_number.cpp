#include "values/stored_number.h"

namespace dbfmt_cli {

namespace {

// The widest field a dBASE III record holds.
constexpr std::size_t kPointFormMax = 254;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t DigitsFrom(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    while (at < text.size() && IsDigit(text[at])) ++at;
    return at - start;
}

}  // namespace

StoredNumber DescribeStoredNumber(std::string_view text) {
    StoredNumber stored;
    std::size_t at = 0;
    stored.negative = !text.empty() && text[0] == '-';
    if (stored.negative) ++at;
    const std::size_t whole_digits = DigitsFrom(text, at);
    if (whole_digits == 0) return stored;
    std::size_t fraction_digits = 0;
    if (at < text.size() && text[at] == '.') fraction_digits = DigitsFrom(text, ++at);
    if (at < text.size() && text[at] == 'e') {
        stored.exponent_form = true;
        ++at;
        const bool negative_exponent = at < text.size() && text[at] == '-';
        if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
        long exponent = 0;
        const std::size_t exponent_start = at;
        for (; at < text.size() && IsDigit(text[at]) && exponent < 100000; ++at)
            exponent = exponent * 10 + (text[at] - '0');
        if (at == exponent_start) return stored;
        stored.exponent = negative_exponent ? -exponent : exponent;
    }
    if (at != text.size()) return stored;
    stored.number = true;
    const long decimals = static_cast<long>(fraction_digits) - stored.exponent;
    const long whole = static_cast<long>(whole_digits) + stored.exponent;
    stored.decimals = decimals > 0 ? static_cast<std::size_t>(decimals) : 0;
    stored.whole = (stored.negative ? 1u : 0u) + (whole > 0 ? static_cast<std::size_t>(whole) : 1u);
    stored.kept_as_text = stored.exponent_form && stored.whole + 1 + stored.decimals > kPointFormMax;
    return stored;
}

std::size_t DbaseWrittenLength(const StoredNumber& number, std::size_t text_length, std::size_t decimals) {
    if (!number.number || number.kept_as_text) return text_length;
    const std::size_t fraction = number.decimals > decimals ? number.decimals : decimals;
    return fraction == 0 ? number.whole : number.whole + 1 + fraction;
}

}  // namespace dbfmt_cli
