// The layout of a number field whose values choose it (--infer, a header's
// NAME:N, --schema NAME:N without a size): its decimal count covers every
// digit after the point that its numbers have at the 15 significant digits
// the table keeps, so that the dBASE file holds each number whole and a
// reader that formats the field by its descriptor's decimals shows every
// digit, and every digit written after the point, trailing zeros included
// (10.00, 20.50: two decimals, as the user wrote them); its width is that
// of the widest number at that count.  The
// library counts decimals at 12 significant digits, for the figures of its
// own hosts; the command sets the figures itself once the table is filled,
// as any host may.
#ifndef DBFMT_COMMAND_LAYOUT_NUMBER_LAYOUT_H
#define DBFMT_COMMAND_LAYOUT_NUMBER_LAYOUT_H

#include <string_view>
#include <vector>

#include "common/fields.h"
#include "common/table_notes.h"
#include "dbfmt.h"
#include "table/wide_table.h"

namespace dbfmt_cli {

// The numbers of the fields whose values choose their layout, gathered
// record by record over the table's records, or over parts of the table
// in turn (each part's records then dropped), and set as the figures at
// the end.
class NumberLayouts {
public:
    explicit NumberLayouts(const std::vector<FieldSpec>& fields);
    ~NumberLayouts();
    NumberLayouts(const NumberLayouts&) = delete;
    NumberLayouts& operator=(const NumberLayouts&) = delete;
    // The numbers of every record the table holds, after those observed before.
    void Observe(const dbfmt::WideTable& table);
    // One number of field as the table stores it (not empty), after those
    // observed before.
    void TakeNumber(std::size_t field, std::string_view text) {
        if (field < last_ && chosen_[field]) TakeChosen(field, text);
    }
    // As ApplyNumberLayouts, from the numbers observed.
    void Apply(const std::vector<std::size_t>& written_decimals, dbfmt::WideTable& table, TableNotes& notes);

private:
    struct Column;
    void TakeChosen(std::size_t field, std::string_view text);
    const std::vector<FieldSpec>& fields_;
    std::vector<bool> chosen_;
    std::size_t last_ = 0;  // one past the last chosen field; 0: none
    std::vector<Column> columns_;
};

// Sets the figures of every number field that is not pinned, and
// notes.no_size_holds for those whose numbers no pinned size gives back
// as the table holds them: a width past 254 at the decimal count, or a
// number the dBASE file keeps in exponent form below 1 (9e-282), which a
// pin rounds at its decimals.
// written_decimals: per field, the most decimals a number shows as written.
void ApplyNumberLayouts(const std::vector<FieldSpec>& fields,
                        const std::vector<std::size_t>& written_decimals, dbfmt::WideTable& table,
                        TableNotes& notes);

}  // namespace dbfmt_cli

#endif
