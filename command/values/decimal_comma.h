// Numbers written with a decimal comma (--decimal-comma): 1234,5, -0,25,
// 1,25e3.  A point is then refused in a number, and there are no
// thousands separators but those of --thousands (number_forms.h), so that
// "1.234,5" never passes for a number by chance.
#ifndef DBFMT_COMMAND_VALUES_DECIMAL_COMMA_H
#define DBFMT_COMMAND_VALUES_DECIMAL_COMMA_H

#include <string>
#include <string_view>

#include "values/value_parsing.h"

namespace dbfmt_cli {

ParseResult ParseCommaNumber(std::string_view text, double& value);
bool IsCommaNumber(std::string_view text);

// For a cell of a field of the type that is no number: the option that
// reads it, or what the option asks, as " (...)"; else empty.  thousands:
// the separator of --thousands, or 0.
std::string NumberFormHint(char type, std::string_view text, bool decimal_comma, char thousands = 0);

}  // namespace dbfmt_cli

#endif
