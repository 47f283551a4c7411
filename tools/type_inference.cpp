/*
 * Narrows down what a column can be as its cells arrive. A candidate type that has refused one
 * value is not tried again, so the result does not depend on the order of rows.
 */
#include "type_inference.h"

#include "decimal_comma.h"
#include "value_parsing.h"

namespace dbfmt_cli {

void TypeInference::Observe(std::size_t column, std::string_view cell) {
    Candidates& c = columns_[column];
    c.seen = true;
    const std::string_view value = TrimBlanks(cell);
    DateTimeText date{};
    char flag = 0;
    if (c.number) c.number = decimal_comma_ ? IsCommaNumber(value) : IsNumber(value);
    if (c.date) c.date = ParseDate(value, date).status == ParseStatus::kOk;
    if (c.time) c.time = ParseTime(value, date).status == ParseStatus::kOk;
    if (c.logical) c.logical = ParseLogical(value, flag).status == ParseStatus::kOk;
}

char TypeInference::TypeOf(std::size_t column) const {
    const Candidates& c = columns_[column];
    if (!c.seen) return 'C';
    // Several candidates can survive together, so this order decides: 20240131 reads as a date
    // too, but a column still holding as numbers becomes N.
    if (c.number) return 'N';
    if (c.date) return 'D';
    if (c.time) return 'T';
    if (c.logical) return 'L';
    return 'C';
}

}  // namespace dbfmt_cli
