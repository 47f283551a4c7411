/*
 * Infers a column's type by elimination: its values are tried as number, date, time and logical
 * value, and a test that failed once is not tried again for that column. Words for a missing value
 * are counted apart and rule out no type. From the first value that is no number on, values also
 * go to the hints, so one pass over the rows serves both. TypeOf and OnlyToken read the outcome
 * afterwards.
 */
#include "layout/types/type_inference.h"

#include "values/decimal_comma.h"
#include "values/number_forms.h"
#include "values/value_parsing.h"

namespace dbfmt_cli {

namespace {

// word must be given in lower case, as only text is folded, and only its ASCII letters.
bool SameIgnoringCase(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return true;
}

}  // namespace

// The words that exports write for a missing value: NA, NULL, N/A, NaN (in
// any case), -, . and ?.  The first byte settles most values at once.
bool IsMissingToken(std::string_view value) {
    // The longest token, null, has four bytes. An empty value is no token, so Observe would test
    // it like any other value.
    if (value.empty() || value.size() > 4) return false;
    switch (value[0]) {
        // These count only when they stand alone: -5 and .5 go on as values.
        case '-':
        case '.':
        case '?':
            return value.size() == 1;
        case 'N':
        case 'n':
            return SameIgnoringCase(value, "na") || SameIgnoringCase(value, "null") ||
                   SameIgnoringCase(value, "n/a") || SameIgnoringCase(value, "nan");
        default:
            return false;
    }
}

void TypeInference::Observe(std::size_t column, std::string_view cell) {
    Candidates& c = columns_[column];
    const std::string_view value = TrimBlanks(cell);
    if (IsMissingToken(value)) {
        if (c.token_count++ == 0) {
            c.token.assign(value);
        } else if (value != c.token) {
            // The spelling is compared exactly, so NA and na in one column differ.
            c.tokens_differ = true;
        }
        return;
    }
    c.seen = true;
    DateTimeText date{};
    char flag = 0;
    if (c.number) {
        const std::string_view number =
            WithoutThousands(value, thousands_, decimal_comma_ ? ',' : '.', ungrouped_);
        c.number = (decimal_comma_ ? IsCommaNumber(number) : IsNumber(number)) && !NumberLosesText(number);
        if (c.number) {
            ++c.numbers;
            if (!c.numbers_with_point) c.numbers_with_point = value.find('.') != std::string_view::npos;
        } else if (c.numbers != 0) {
            // Runs at most once per column, as c.number is false from here on. It must come before
            // the hints observe this value, since they were not shown the numbers before it.
            hints_.AfterNumbers(column, c.numbers_with_point);
        }
    }
    if (c.date) c.date = ParseDate(value, date, date_form_).status == ParseStatus::kOk;
    // A column of numbers needs no hint: the hints look at a column's
    // values only from its first value that is no number.
    if (!c.number && hints_.Open(column)) hints_.Observe(column, value);
    if (c.time) c.time = ParseTime(value, date).status == ParseStatus::kOk;
    if (c.logical) c.logical = ParseLogical(value, flag).status == ParseStatus::kOk;
}

char TypeInference::TypeFrom(const Candidates& c) {
    if (!c.seen) return 'C';
    // Where several tests still hold, the first in this order gives the type.
    if (c.number) return 'N';
    if (c.date) return 'D';
    if (c.time) return 'T';
    if (c.logical) return 'L';
    return 'C';
}

char TypeInference::TypeOf(std::size_t column) const {
    const Candidates& c = columns_[column];
    return c.token_count != 0 ? 'C' : TypeFrom(c);
}

bool TypeInference::OnlyToken(std::size_t column, std::string& token, std::size_t& count, char& type) const {
    const Candidates& c = columns_[column];
    // For 12, NA, 15 TypeOf says C, while this gives NA, 1 and N. A column of tokens alone has no
    // type to regain and returns false, with the outputs left as they were.
    if (c.token_count == 0 || c.tokens_differ || TypeFrom(c) == 'C') return false;
    token = c.token;
    count = c.token_count;
    type = TypeFrom(c);
    return true;
}

}  // namespace dbfmt_cli
