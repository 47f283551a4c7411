// The ways a number is written besides its value: thousands separators
// (--thousands: 1,234,567.5, with --decimal-comma 1.234.567,5) and the
// decimals as written, trailing zeros included (10.00 has two).
#ifndef DBFMT_COMMAND_VALUES_NUMBER_FORMS_H
#define DBFMT_COMMAND_VALUES_NUMBER_FORMS_H

#include <cstddef>
#include <string>
#include <string_view>

namespace dbfmt_cli {

// The characters --thousands takes, as a list for messages.
bool IsThousandsSeparator(char c);
extern const char* const kThousandsList;

// text without its thousands separators when they stand where they
// belong: between groups of three digits before the decimal point, the
// first group of one to three digits not led by a 0 ("1,234", "12,345.5";
// not "1,00,0", "1234,5", "0,123").  Anything else, a text without the
// separator included, is returned as it is, and a separator left in it is
// refused by the parsers.  The result lives in text or in buffer.
std::string_view WithoutThousands(std::string_view text, char thousands, char point, std::string& buffer);

// Whether text is a number in the form (point: '.' or ','; thousands: a
// separator or 0).
bool IsNumberInForm(std::string_view text, char point, char thousands);

// The digits after the point that a number shows as written, trailing
// zeros included ("10.00": 2; an exponent form such as "2.50e-3": 0), up
// to the 15 significant digits the table keeps: a digit past them is no
// longer the one written.  text is a number (ParseNumber's forms, point
// its decimal point).
std::size_t WrittenDecimals(std::string_view text, char point);

// The options under which a text that is no number in the form given
// reads as one with thousands separators: "--thousands ," or
// "--thousands . --decimal-comma"; empty when none does.  Under
// --decimal-comma only the forms with a decimal comma are tried.
std::string ThousandsOptionFor(std::string_view text, bool decimal_comma);

// The option word for the separator, quoted for a shell where it must be.
std::string ThousandsOption(char thousands);

}  // namespace dbfmt_cli

#endif
