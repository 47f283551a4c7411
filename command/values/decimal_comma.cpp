#include "values/decimal_comma.h"

#include <algorithm>

#include "values/number_forms.h"

namespace dbfmt_cli {

namespace {

// Most cells fit here: the text is copied with a point for its comma and
// read by the parser of point forms.
constexpr std::size_t kShortCell = 64;

template <class Use>
auto WithPoint(std::string_view text, Use use) {
    char buffer[kShortCell];
    std::string long_text;
    char* copy = buffer;
    if (text.size() > kShortCell) {
        long_text.resize(text.size());
        copy = &long_text[0];
    }
    std::replace_copy(text.begin(), text.end(), copy, ',', '.');
    return use(std::string_view(copy, text.size()));
}

ParseResult BadForm() { return {ParseStatus::kBadForm, {}}; }

}  // namespace

ParseResult ParseCommaNumber(std::string_view text, double& value) {
    if (text.find('.') != std::string_view::npos) return BadForm();
    return WithPoint(text, [&](std::string_view with_point) { return ParseNumber(with_point, value); });
}

bool IsCommaNumber(std::string_view text) {
    if (text.find('.') != std::string_view::npos) return false;
    return WithPoint(text, [](std::string_view with_point) { return IsNumber(with_point); });
}

std::string NumberFormHint(char type, std::string_view text, bool decimal_comma, char thousands) {
    if (type != 'N' && type != 'F') return {};
    const char point = decimal_comma ? ',' : '.';
    if (thousands != 0 && text.find(thousands) != std::string_view::npos) {
        return " (with " + ThousandsOption(thousands) +
               " the separators stand between groups of three digits before the decimal " +
               (decimal_comma ? "comma" : "point") + ", as 1" + thousands + "234" + thousands + "567" +
               point + "5)";
    }
    const std::string grouped = thousands == 0 ? ThousandsOptionFor(text, decimal_comma) : std::string();
    const bool comma_number =
        !decimal_comma && text.find(',') != std::string_view::npos && IsCommaNumber(text);
    if (!grouped.empty() && comma_number)
        return " (give " + grouped +
               " for numbers with thousands separators, or --decimal-comma for numbers "
               "written with a decimal comma)";
    if (!grouped.empty()) return " (give " + grouped + " for numbers written with thousands separators)";
    if (comma_number) return " (give --decimal-comma for numbers written with a decimal comma)";
    if (decimal_comma && text.find('.') != std::string_view::npos)
        return " (with --decimal-comma a comma, never a point, stands before the decimals, and there are no "
               "thousands separators but those of --thousands)";
    return {};
}

}  // namespace dbfmt_cli
