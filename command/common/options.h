// The words every stage of a conversion shares, at the bottom of them all
// (common/): the options of a conversion, each stage reading its part;
// fields and the header (fields.h), cells and missing values (cells.h),
// the input (input_text.h), refusals (problems.h), what the table's
// outputs need besides it (table_notes.h) and the progress bar.
#ifndef DBFMT_COMMAND_COMMON_OPTIONS_H
#define DBFMT_COMMAND_COMMON_OPTIONS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/fields.h"
#include "common/input_text.h"
#include "common/value_forms.h"

namespace dbfmt_cli {

struct CodePage;

// --delimiter whitespace: cells are separated by runs of spaces and tabs,
// and those at a line's ends are passed over.
constexpr char kWhitespaceDelimiter = ' ';

// How the text is written: the byte between cells, how many lines above
// the header to pass over (titles, notes), counted from the first,
// whether there is a header line at all, and the byte that starts a
// comment.
struct CsvDialect {
    char delimiter = ',';  // or kWhitespaceDelimiter
    long skip_lines = 0;
    bool no_header = false;  // --no-header: the first row is data; the fields are F1, F2, ...
    // --comment: a line that starts with it is passed over, and so is the
    // rest of a line from it on, outside quotes; 0 for none.
    char comment = 0;
};

// --select and --exclude: a column named by its header name (after
// --rename), by its number counted from 1, or a range of numbers (3-7,
// 65- to the last).  A number or range without # means the field of that
// name where the header has one; #N, #A-B and #A- are always numbers.
struct ColumnRef {
    enum class Kind { kName, kNumberOrName, kNumbers };
    static constexpr std::size_t kToLast = static_cast<std::size_t>(-1);
    Kind kind = Kind::kName;
    std::string text;       // as given, for messages; the name it may mean
    std::size_t first = 0;  // from 1, but for kName
    std::size_t last = 0;   // first for one column; kToLast for "A-"
};

struct ColumnChoice {
    bool has_select = false;
    std::vector<ColumnRef> select;
    std::vector<ColumnRef> exclude;
    bool Chooses() const { return has_select || !exclude.empty(); }
};

// --layout-from TEMPLATE.dbf: the fields of a dBASE table, which the
// outputs take in its order with its names, types, widths and decimals
// (each pinned); read before the conversion, the names in UTF-8.
struct LayoutTemplate {
    std::string path;  // empty: no --layout-from
    std::vector<FieldSpec> fields;
    // Where the output takes the template's code page (no --encoding):
    // its byte 29, which the dBASE file gets as it is.
    unsigned char language_driver = 0;
    bool Given() const { return !path.empty(); }
};

struct ConversionOptions {
    bool has_schema = false;
    std::vector<FieldSpec> schema;  // from --schema: types by field name (after --rename)
    // The fields the header and --schema leave untyped get their type from
    // their values, as --infer asks (the default), or C with --all-text.
    bool infer = false;                                        // --infer given
    bool all_text = false;                                     // --all-text: every untyped field is text
    std::vector<std::string> null_texts;                       // --null: cells that are missing values
    std::vector<std::pair<std::string, std::string>> renames;  // --rename OLD=NEW
    bool join_lines = false;             // --join-lines: a line break in a cell becomes a space
    const CodePage* encoding = nullptr;  // --encoding: names and texts converted from UTF-8
    bool dbase_output = false;           // --dbf given: names and lengths checked for the dBASE file
    // How the input is written and which of its columns are taken.
    InputKind input_kind = InputKind::kCsv;    // --from, else a name ending in .dbf: a dBASE table
    bool input_kind_given = false;             // --from given
    const CodePage* input_encoding = nullptr;  // --input-encoding: decoded to UTF-8 first (null: UTF-8)
    CsvDialect dialect;                        // --delimiter, --skip-lines, --comment
    bool delimiter_given = false;              // --delimiter given: the first lines are not judged for one
    bool decimal_comma = false;                // --decimal-comma: 1234,5 is a number, 1234.5 is not
    char thousands = 0;                        // --thousands: 1,234.5 is a number (0: no separator)
    ColumnChoice columns;                      // --select, --exclude
    bool plan = false;                         // --plan: print the layout, write nothing
    // The rows are followed for the table's figures, and no record is kept
    // (--plan, and the first pass of a run whose records are written as
    // they are converted again).
    bool records_in_parts = false;
    // The records of a part (DBFMT_PART_RECORDS, for tests: parts of a few
    // records), and the threads that convert the parts of the second pass
    // (DBFMT_PART_WORKERS, for tests; 0: as many as the machine and the
    // input call for).
    std::int32_t records_per_part = 4096;
    unsigned part_workers = 0;
    char substitute = 0;             // --substitute: written for a character the code page lacks
    LayoutTemplate layout_template;  // --layout-from
    // --date-format: the form of a date not written year first, and whether it was given.
    DateForm date_form = DateForm::kMonthDayYear;
    bool date_form_given = false;
};

}  // namespace dbfmt_cli

#endif
