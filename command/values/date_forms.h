// The date forms --date-format names (DD.MM.YYYY, DD/MM/YYYY, MM/DD/YYYY,
// YYYY/MM/DD: the day and the month of one digit or two), and the ISO
// date with a time of day, which no dBASE III field holds.
#ifndef DBFMT_COMMAND_VALUES_DATE_FORMS_H
#define DBFMT_COMMAND_VALUES_DATE_FORMS_H

#include <string>
#include <string_view>

#include "common/value_forms.h"

namespace dbfmt_cli {

extern const char* const kDateFormList;
constexpr DateForm kDateForms[] = {DateForm::kDayMonthDots, DateForm::kDayMonthYear, DateForm::kMonthDayYear,
                                   DateForm::kYearSlashes};

// name as --date-format takes it, in either case, with or without leading
// zeros written in it (DD.MM.YYYY or D.M.YYYY).
bool FindDateForm(std::string_view name, DateForm& form);
const char* DateFormName(DateForm form);

// The digits YYYYMMDD of text written in the form, not yet checked as a
// real date; false where text is not in the form.
bool DateDigitsInForm(std::string_view text, DateForm form, char digits[8]);

// YYYY-MM-DD, then T or a space, then a time of day HH:MM, perhaps with
// seconds, their fraction and a zone (2024-01-15T10:00:00Z).
bool IsIsoDateTime(std::string_view text);

// For a cell of a D field that is no date in the form given: the
// --date-format that reads it, as " (...)"; else empty.
std::string DateFormHint(std::string_view text, DateForm given);

}  // namespace dbfmt_cli

#endif
