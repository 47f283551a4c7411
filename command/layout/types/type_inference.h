// Chooses a column's type from the values it holds: "N" when every value
// is a number, else "D" when every value is a date, else "T" when every
// value is a time, else "L" when every value is a logical word, else "C".
// Missing values are not shown to it; a column without a value is "C".
// A column of numbers (integers of more than 15 significant digits and
// zero-padded ones are codes, so text), dates, times or logical words but
// for one repeated token such as NA is "C" too, and is warned of.
#ifndef DBFMT_COMMAND_LAYOUT_TYPES_TYPE_INFERENCE_H
#define DBFMT_COMMAND_LAYOUT_TYPES_TYPE_INFERENCE_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/options.h"
#include "layout/types/form_hints.h"

namespace dbfmt_cli {

// The words that exports write for a missing value: NA, NULL, N/A, NaN (in
// any case), -, . and ?.
bool IsMissingToken(std::string_view value);

class TypeInference {
public:
    // The forms of numbers and dates that options name (--decimal-comma,
    // --thousands, --date-format).
    TypeInference(std::size_t columns, const ConversionOptions& options)
        : columns_(columns),
          decimal_comma_(options.decimal_comma),
          thousands_(options.thousands),
          date_form_(options.date_form),
          hints_(columns, options) {}
    explicit TypeInference(std::size_t columns) : TypeInference(columns, ConversionOptions()) {}

    // cell is column's value in one row, not a missing value.
    void Observe(std::size_t column, std::string_view cell);
    char TypeOf(std::size_t column) const;
    // Whether the column is "C" for one token alone (NA, NULL, N/A, NaN,
    // -, . or ?): that token, how often it came and the type the column
    // has without it.
    bool OnlyToken(std::size_t column, std::string& token, std::size_t& count, char& type) const;
    // False once only text is left for the column: its cells need no look.
    bool Open(std::size_t column) const {
        const Candidates& c = columns_[column];
        return c.number || c.date || c.time || c.logical || hints_.Open(column);
    }
    // What to tell of the column, of the type TypeOf gives, for the way its
    // values are written (form_hints.h).
    FormHint HintFor(std::size_t column, const std::string& name) const {
        return hints_.HintFor(column, TypeOf(column), name);
    }

private:
    struct Candidates {
        bool number = true;
        bool date = true;
        bool time = true;
        bool logical = true;
        bool seen = false;
        std::size_t numbers = 0;          // values so far, while every one is a number
        bool numbers_with_point = false;  // one of them has a point
        bool tokens_differ = false;
        std::size_t token_count = 0;
        std::string token;
    };
    static char TypeFrom(const Candidates& c);
    std::vector<Candidates> columns_;
    bool decimal_comma_;
    char thousands_;
    DateForm date_form_;
    FormHints hints_;
    std::string ungrouped_;
};

}  // namespace dbfmt_cli

#endif
