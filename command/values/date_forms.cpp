#include "values/date_forms.h"

#include <cstring>

#include "values/value_parsing.h"

namespace dbfmt_cli {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One to max digits from at, up to the separator or the end: copied
// right-aligned into to (width max), zero-filled.
bool TakePart(std::string_view text, std::size_t& at, std::size_t min, std::size_t max, char* to) {
    const std::size_t start = at;
    while (at < text.size() && IsDigit(text[at])) ++at;
    const std::size_t count = at - start;
    if (count < min || count > max) return false;
    std::memset(to, '0', max - count);
    std::memcpy(to + (max - count), text.data() + start, count);
    return true;
}

bool TakeSeparator(std::string_view text, std::size_t& at, char separator) {
    if (at >= text.size() || text[at] != separator) return false;
    ++at;
    return true;
}

bool SameIgnoringCase(std::string_view a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != b[i]) return false;
    }
    return true;
}

}  // namespace

const char* const kDateFormList = "DD.MM.YYYY, DD/MM/YYYY, MM/DD/YYYY or YYYY/MM/DD";

bool FindDateForm(std::string_view name, DateForm& form) {
    static const struct {
        const char* full;
        const char* short_form;
        DateForm form;
    } kNames[] = {{"DD.MM.YYYY", "D.M.YYYY", DateForm::kDayMonthDots},
                  {"DD/MM/YYYY", "D/M/YYYY", DateForm::kDayMonthYear},
                  {"MM/DD/YYYY", "M/D/YYYY", DateForm::kMonthDayYear},
                  {"YYYY/MM/DD", "YYYY/M/D", DateForm::kYearSlashes}};
    for (const auto& known : kNames) {
        if (SameIgnoringCase(name, known.full) || SameIgnoringCase(name, known.short_form)) {
            form = known.form;
            return true;
        }
    }
    return false;
}

const char* DateFormName(DateForm form) {
    switch (form) {
        case DateForm::kDayMonthDots:
            return "DD.MM.YYYY";
        case DateForm::kDayMonthYear:
            return "DD/MM/YYYY";
        case DateForm::kYearSlashes:
            return "YYYY/MM/DD";
        default:
            return "MM/DD/YYYY";
    }
}

bool DateDigitsInForm(std::string_view text, DateForm form, char digits[8]) {
    if (text.size() < 8 || text.size() > 10) return false;
    std::size_t at = 0;
    char* const year = digits;
    char* const month = digits + 4;
    char* const day = digits + 6;
    switch (form) {
        case DateForm::kYearSlashes:
            return TakePart(text, at, 4, 4, year) && TakeSeparator(text, at, '/') &&
                   TakePart(text, at, 1, 2, month) && TakeSeparator(text, at, '/') &&
                   TakePart(text, at, 1, 2, day) && at == text.size();
        case DateForm::kMonthDayYear:
            return TakePart(text, at, 1, 2, month) && TakeSeparator(text, at, '/') &&
                   TakePart(text, at, 1, 2, day) && TakeSeparator(text, at, '/') &&
                   TakePart(text, at, 4, 4, year) && at == text.size();
        default: {
            const char separator = form == DateForm::kDayMonthDots ? '.' : '/';
            return TakePart(text, at, 1, 2, day) && TakeSeparator(text, at, separator) &&
                   TakePart(text, at, 1, 2, month) && TakeSeparator(text, at, separator) &&
                   TakePart(text, at, 4, 4, year) && at == text.size();
        }
    }
}

bool IsIsoDateTime(std::string_view text) {
    if (text.size() < 16 || (text[10] != 'T' && text[10] != ' ')) return false;
    static const char kShape[] = "dddd-dd-ddTdd:dd";
    for (std::size_t i = 0; i < 16; ++i) {
        if (i == 10) continue;
        if (kShape[i] == 'd' ? !IsDigit(text[i]) : text[i] != kShape[i]) return false;
    }
    // Seconds, their fraction and a zone (Z, +01:00): digits and . : + - Z.
    for (std::size_t i = 16; i < text.size(); ++i) {
        const char c = text[i];
        if (!IsDigit(c) && c != ':' && c != '.' && c != '+' && c != '-' && c != 'Z') return false;
    }
    return true;
}

std::string DateFormHint(std::string_view text, DateForm given) {
    std::string forms;
    for (DateForm form : kDateForms) {
        DateTimeText out{};
        if (form == given || ParseDate(text, out, form).status != ParseStatus::kOk) continue;
        forms += std::string(forms.empty() ? "" : " or ") + "--date-format " + DateFormName(form);
    }
    return forms.empty() ? std::string() : " (give " + forms + " for dates written so)";
}

}  // namespace dbfmt_cli
