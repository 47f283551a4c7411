// What --infer tells of a column that would have a type of its own but
// for the way its values are written: numbers with thousands separators
// ("100,000": --thousands), dates of a form that --date-format names
// (15.01.2024), dates that read with the day first as well as with the
// month first (01/02/2024), and ISO dates with a time of day, which stay
// text.
#ifndef DBFMT_COMMAND_LAYOUT_TYPES_FORM_HINTS_H
#define DBFMT_COMMAND_LAYOUT_TYPES_FORM_HINTS_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/options.h"

namespace dbfmt_cli {

struct FormHint {
    bool warning = false;  // a warning; else a note, which --strict leaves alone
    std::string text;      // after "field NAME: "; empty for none
};

class FormHints {
public:
    FormHints(std::size_t columns, const ConversionOptions& options);

    // value: a column's value in one row, trimmed, not a missing value.
    void Observe(std::size_t column, std::string_view value);
    // For a column whose values so far were numbers of the plain form,
    // which Observe was not shown (with_point: one of them has a point):
    // they are numbers in the forms of a decimal point, dates in none.
    void AfterNumbers(std::size_t column, bool with_point);
    // False once no hint is left for the column.
    bool Open(std::size_t column) const { return columns_[column].open; }
    // For the column, of the type --infer gave it, the field's name.
    FormHint HintFor(std::size_t column, char type, const std::string& name) const;

private:
    // The number forms tried: a thousands separator (0 for none) and a
    // decimal mark.
    static constexpr std::size_t kNumberFormCount = 7;
    static constexpr std::size_t kDateFormCount = 4;
    struct Column {
        bool number[kNumberFormCount];
        bool separator_seen[kNumberFormCount] = {};
        bool date[kDateFormCount];
        bool date_time = true;
        std::string example;    // the first value, shown in the hint
        bool observed = false;  // a value was looked at: the forms above say something
        bool open = true;       // some form above is still open
        void Settle();          // sets open
    };
    std::string NumberHint(const Column& c) const;
    std::string DateHint(const Column& c, char type) const;

    std::vector<Column> columns_;
    bool decimal_comma_;
    bool thousands_given_;
    DateForm date_form_;
    bool date_form_given_;
    std::string buffer_;  // a value without its separators
};

}  // namespace dbfmt_cli

#endif
