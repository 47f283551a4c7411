// What a number's text as the table stores it (its 15-digit rendering:
// "2207.01", "12.", "1e+20", "-2.5e-07") says of the way the dBASE file
// writes it: in point form, padded to the field's decimal count, or, where
// that point form would pass the widest dBASE field, as the text itself.
#ifndef DBFMT_COMMAND_VALUES_STORED_NUMBER_H
#define DBFMT_COMMAND_VALUES_STORED_NUMBER_H

#include <cstddef>
#include <string_view>

namespace dbfmt_cli {

struct StoredNumber {
    bool number = false;  // false for inf, nan and any text that is no stored number
    bool negative = false;
    bool exponent_form = false;  // the text has an exponent
    long exponent = 0;
    // Written as the text itself, not in point form: its point form (with
    // the point a whole number ends with) is longer than 254 characters.
    bool kept_as_text = false;
    // Digits after the point in the point form (for a text kept as text,
    // those its point form would have).
    std::size_t decimals = 0;
    // Characters before the point in the point form, the sign included,
    // a 0 for a number below 1 ("-0.5": 2).
    std::size_t whole = 0;
};

StoredNumber DescribeStoredNumber(std::string_view text);

// The characters the dBASE file takes for the number in a field of the
// decimal count: its point form padded with zeros to the count (without
// a point for a whole number at count 0); a text kept as text, and any
// other, as long as the text.
std::size_t DbaseWrittenLength(const StoredNumber& number, std::size_t text_length, std::size_t decimals);

}  // namespace dbfmt_cli

#endif
