// How the input writes its numbers and dates, beyond the forms read
// always: the thousands separator (--thousands) and the order of a date's
// parts where it is not year first (--date-format).
#ifndef DBFMT_COMMAND_COMMON_VALUE_FORMS_H
#define DBFMT_COMMAND_COMMON_VALUE_FORMS_H

namespace dbfmt_cli {

// The date written with separators, besides YYYY-MM-DD and YYYYMMDD.  The
// day and the month take one digit or two, the year four.
enum class DateForm {
    kMonthDayYear,  // MM/DD/YYYY, as the comma-separated and column files write a date
    kDayMonthYear,  // DD/MM/YYYY
    kDayMonthDots,  // DD.MM.YYYY
    kYearSlashes,   // YYYY/MM/DD
};

}  // namespace dbfmt_cli

#endif
