/*
 * Finds which other ways of writing numbers or dates would fit a column's values, and words the
 * hint that names the option to give. A column starts with the forms that the options leave worth
 * offering, and each value looked at closes those it does not fit; a closed form never opens
 * again. Where plain numbers came first, AfterNumbers accounts for them before Observe takes the
 * values that follow. HintFor turns what is still open into text once the values are in.
 */
#include "layout/types/form_hints.h"

#include "common/problems.h"
#include "layout/types/field_types.h"
#include "values/date_forms.h"
#include "values/decimal_comma.h"
#include "values/number_forms.h"
#include "values/value_parsing.h"

namespace dbfmt_cli {

namespace {

struct NumberForm {
    char thousands;
    char point;
};

// The order counts: NumberHint names the first form that fits. The one without a thousands
// separator has to stay last, as NumberHint leaves it out of that search and looks it up by the
// last index.
constexpr NumberForm kNumberFormsTried[] = {{',', '.'}, {'.', ','}, {'\'', '.'}, {'\'', ','},
                                            {' ', '.'}, {' ', ','}, {0, ','}};

bool IsRealDateIn(std::string_view value, DateForm form) {
    char digits[8];
    if (!DateDigitsInForm(value, form, digits)) return false;
    DateTimeText out{};
    return ParseDate(value, out, form).status == ParseStatus::kOk;
}

}  // namespace

FormHints::FormHints(std::size_t columns, const ConversionOptions& options)
    : decimal_comma_(options.decimal_comma),
      thousands_given_(options.thousands != 0),
      date_form_(options.date_form),
      date_form_given_(options.date_form_given) {
    Column start;
    for (std::size_t k = 0; k < kNumberFormCount; ++k) {
        // With --thousands no other separator is offered; with
        // --decimal-comma only the forms with a decimal comma.
        const NumberForm& form = kNumberFormsTried[k];
        // With --decimal-comma three forms start open; the last one is closed, being the way the
        // values are read already.
        start.number[k] =
            !thousands_given_ && (!decimal_comma_ || (form.point == ',' && form.thousands != 0));
    }
    // Only a form the user named starts closed. A default one stays open, so that a text column
    // can still be told of it.
    for (std::size_t k = 0; k < kDateFormCount; ++k)
        start.date[k] = kDateForms[k] != date_form_ || !date_form_given_;
    columns_.assign(columns, start);
}

// Has to run after each change to the forms: Open returns the stored result, and TypeInference
// stops sending values once it is false.
void FormHints::Column::Settle() {
    open = date_time;
    for (bool form : number) open = open || form;
    for (bool form : date) open = open || form;
}

// Without --decimal-comma, 12.5 leaves only the forms with a decimal point; if 1,234.5 is observed
// next, just the comma as thousands separator remains. Neither observed nor example is set here,
// so the hint quotes the value that broke the run of plain numbers.
void FormHints::AfterNumbers(std::size_t column, bool with_point) {
    Column& c = columns_[column];
    for (std::size_t k = 0; k < kNumberFormCount; ++k) {
        // 12.5 is no number where a comma is the decimal mark (1.234 is, and is let go).
        if (kNumberFormsTried[k].point == ',' && !decimal_comma_ && with_point) c.number[k] = false;
    }
    for (bool& date : c.date) date = false;
    c.date_time = false;
    c.Settle();
}

void FormHints::Observe(std::size_t column, std::string_view value) {
    Column& c = columns_[column];
    if (!c.observed) c.example.assign(value);
    c.observed = true;
    // Most values hold no separator: in a form they read as they read
    // plain, found once; without a point too, in every form.
    const bool no_separator = value.find_first_of(",' ") == std::string_view::npos;
    const bool no_mark = no_separator && value.find('.') == std::string_view::npos;
    int plain = -1;  // whether the value is a plain number, once asked
    for (std::size_t k = 0; k < kNumberFormCount; ++k) {
        if (!c.number[k]) continue;
        const NumberForm& form = kNumberFormsTried[k];
        // 12.5 takes this short way for the forms with a decimal point, but not for those with a
        // decimal comma, where its point must be a separator or rule the form out. The plain test
        // runs at most once per value.
        if (no_mark || (no_separator && form.point == '.')) {
            if (plain < 0) plain = IsNumber(value) && !NumberLosesText(value) ? 1 : 0;
            c.number[k] = plain == 1;
            continue;
        }
        const std::string_view number = WithoutThousands(value, form.thousands, form.point, buffer_);
        c.number[k] =
            (form.point == ',' ? IsCommaNumber(number) : IsNumber(number)) && !NumberLosesText(number);
        // The last form has no separator, so its decimal comma is looked for instead. 100,000 thus
        // marks both the comma as thousands separator and the bare decimal comma, and the hint can
        // offer both readings.
        const char separator = form.thousands != 0 ? form.thousands : ',';
        if (value.find(separator) != std::string_view::npos) c.separator_seen[k] = true;
    }
    for (std::size_t k = 0; k < kDateFormCount; ++k) {
        if (c.date[k]) c.date[k] = IsRealDateIn(value, kDateForms[k]);
    }
    if (c.date_time) c.date_time = IsIsoDateTime(value);
    c.Settle();
}

std::string FormHints::NumberHint(const Column& c) const {
    std::size_t found = kNumberFormCount;
    // A fitting form is not enough, its separator must have turned up in some value: numbers
    // without any fit several forms and favour none.
    for (std::size_t k = 0; k + 1 < kNumberFormCount && found == kNumberFormCount; ++k) {
        if (c.number[k] && c.separator_seen[k]) found = k;
    }
    if (found == kNumberFormCount) return {};
    const NumberForm& form = kNumberFormsTried[found];
    const bool comma_too =
        !decimal_comma_ && c.number[kNumberFormCount - 1] && c.separator_seen[kNumberFormCount - 1];
    return "its values are numbers written with thousands separators (as " + Quoted(c.example) +
           "), read as text; give " + ThousandsOption(form.thousands) +
           (form.point == ',' && !decimal_comma_ ? " --decimal-comma" : "") + " to make the field N" +
           (comma_too ? ", or --decimal-comma if the comma stands before the decimals" : "");
}

// For a D column the form in use is skipped, so a hint means that another form reads every date
// too. 01/02/2024 alone leaves day first and month first open; 15/01/2024 beside it closes month
// first.
std::string FormHints::DateHint(const Column& c, char type) const {
    std::string options, names;
    std::size_t count = 0;
    for (std::size_t k = 0; k < kDateFormCount; ++k) {
        if (!c.date[k] || (type == 'D' && kDateForms[k] == date_form_)) continue;
        const std::string joint = count++ == 0 ? "" : " or ";
        options += joint + "--date-format " + DateFormName(kDateForms[k]);
        names += joint + DateFormName(kDateForms[k]);
    }
    if (count == 0) return {};
    if (type == 'D') {
        return std::string("its dates (as ") + Quoted(c.example) + ") are read as " +
               DateFormName(date_form_) + " and would read as " + names + " too; give " + options +
               " if that is how they are written, or --date-format " + DateFormName(date_form_) +
               " to say so";
    }
    return "its values are dates written as " + Quoted(c.example) + ", read as text; give " + options +
           (count > 1 ? " (as the day or the month comes first)" : "") + " to make the field D";
}

FormHint FormHints::HintFor(std::size_t column, char type, const std::string& name) const {
    const Column& c = columns_[column];
    // A column left C by a token such as NA, or one of numbers alone, had
    // no value looked at here: every form is still open, and says nothing.
    if (!c.observed) return {};
    if (type == 'C') {
        // Comes first and is a note, not a warning, as no option would give such a column a date
        // type.
        if (c.date_time)
            return {false, "its values are dates with a time of day (as " + Quoted(c.example) +
                               "), which no dBASE III field holds, so they are kept as text; give " +
                               SchemaOption(name, 'C') + " to say so"};
        std::string hint = NumberHint(c);
        if (hint.empty()) hint = DateHint(c, type);
        return {!hint.empty(), hint};
    }
    // --date-format says which of the forms that read the dates is meant.
    if (type == 'D' && !date_form_given_) {
        const std::string hint = DateHint(c, type);
        return {!hint.empty(), hint};
    }
    return {};
}

}  // namespace dbfmt_cli
