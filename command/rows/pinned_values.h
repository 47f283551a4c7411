// Layouts pinned by --schema or a template (--layout-from), such as
// NAME:C(40) or AMOUNT:N(12,2): the dBASE file gets exactly that width and
// decimal count, and so do the text files, but where a number's stored
// text is longer (PinnedFigures).  The values are made to fit before
// they reach the table (numbers rounded on their decimal digits, to a
// dBASE text within the width; texts cut at a whole character), and the
// table's column figures are set to the layout once it is filled, as any
// host of the library may.
#ifndef DBFMT_COMMAND_ROWS_PINNED_VALUES_H
#define DBFMT_COMMAND_ROWS_PINNED_VALUES_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/table_notes.h"
#include "dbfmt.h"
#include "layout/types/field_types.h"
#include "table/wide_table.h"
#include "values/decimal_rounding.h"

namespace dbfmt_cli {

// Per pinned field: the values rounded or cut, for one warning each.
class PinnedValues {
public:
    // Rounds number (with point as its decimal point) for field, and keeps
    // it at 15 significant digits where it has more (digits_lost, for the
    // warning of TYPES AND VALUES); false with problem when it does not
    // fit the width.
    bool FitNumber(const FieldSpec& field, std::size_t index, std::string_view number, char point, long line,
                   RoundedDecimal& rounded, bool& digits_lost, std::string& problem);
    // The length text keeps in field: its whole characters within the width
    // (bytes alone when utf8 is false).
    std::size_t FitText(const FieldSpec& field, std::size_t index, std::string_view text, bool utf8,
                        long line);

    // One warning for each field with values rounded or cut; row_word:
    // what the input's rows are called ("line", "record").
    void AddWarnings(const std::vector<FieldSpec>& fields, const char* row_word, TableNotes& notes) const;

private:
    struct Count {
        long values = 0;
        long first_line = 0;
    };
    void Note(std::size_t index, long line);
    Count counts_[dbfmt::kWideTableMaxFields];
};

// The characters of the shortest form in which the dBASE writer holds
// value at the 15 digits the table keeps it at: its point form without a
// point that no digit follows, and without the 0 before the point of a
// number below 1 (".5"); its exponent text where the point form would
// pass 254 characters; 0 for inf and nan, which are blank.
std::size_t DbaseFormLength(double value);

// A number of a dBASE input's own layout (field.kept_from_input), taken as
// its file holds it and kept at 15 significant digits: false with problem
// where that number fits its field in no form (9999999999999999999 is
// 1e+19, 20 digits, in N(19,15)), since the dBASE file would hold no
// number there.  number: the cell's text, value: the number read from it.
bool FitKeptNumber(const FieldSpec& field, std::string_view number, double value, std::string& problem);

// Sets the table's widths and decimal counts to the pinned layouts, the
// dBASE file's, with the stored numbers gathered record by record over the
// table's records, or over parts of the table in turn (each part's records
// then dropped), and the layouts set at the end (pinned_figures.cpp).  A
// number the table stores in a text longer than its pin (from 1e15 in
// magnitude, in exponent form: 1.23456789012345e+15 under N(17)) sets
// notes.text_widths, so that the text files show it whole and their cells
// stay aligned, and gets its point form in notes.number_forms, for the
// dBASE file.
class PinnedFigures {
public:
    explicit PinnedFigures(const std::vector<FieldSpec>& fields);
    // Every record the table holds; first_record: the number of its first
    // among all, counted from 0.
    void Observe(const dbfmt::WideTable& table, std::uint32_t first_record);
    // One number of field as the table stores it (not empty) in the
    // record numbered record, after those observed before.
    void TakeNumber(std::uint32_t record, std::size_t field, std::string_view text) {
        if (field < last_ && candidate_[field]) NoteText(record, field, text);
    }
    // Sets the layouts from the numbers observed.
    void Apply(dbfmt::WideTable& table, TableNotes& notes) const;

private:
    void NoteText(std::uint32_t record, std::size_t index, std::string_view text);

    const std::vector<FieldSpec>& fields_;
    std::vector<bool> candidate_;  // pinned number fields: they may store longer texts
    std::size_t last_ = 0;         // one past the last candidate; 0: none
    std::vector<std::size_t> longest_shown_;
    std::vector<NumberForm> forms_;  // of every candidate, in record order
};

}  // namespace dbfmt_cli

#endif
