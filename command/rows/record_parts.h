// The records of a table a part at a time: the same rows converted again,
// after a first pass (FillTable with records_in_parts) settled the figures,
// warnings and notes, so that the outputs are written a part at a time and
// the whole table is never held.
#ifndef DBFMT_COMMAND_ROWS_RECORD_PARTS_H
#define DBFMT_COMMAND_ROWS_RECORD_PARTS_H

#include <cstdint>
#include <functional>
#include <vector>

#include "common/fields.h"
#include "common/input_text.h"
#include "common/options.h"
#include "common/problems.h"
#include "common/row_source.h"
#include "dbfmt.h"
#include "table/wide_table.h"

namespace dbfmt_cli {

// The records a table holds at a time under records_in_parts.
constexpr std::int32_t kRecordsPerPart = 4096;

// The records a part holds under options: kRecordsPerPart, unless a test
// asked for fewer (ConversionOptions::records_per_part).
inline std::int32_t RecordsPerPart(const ConversionOptions& options) {
    return options.records_per_part > 0 ? options.records_per_part : kRecordsPerPart;
}

// Defines the fields on an empty table.
BuildResult DefineFields(const InputText& input, const std::vector<FieldSpec>& fields,
                         dbfmt::WideTable& table, Problems& problems);

// The table emptied of its records, with its fields and figures kept, as
// a host may run the destructor and the constructor on its storage.
BuildResult DropRecords(const InputText& input, const std::vector<FieldSpec>& fields, dbfmt::WideTable& table,
                        Problems& problems);

// Converts every row of rows as FillTable did in the first pass (which
// found no problem), RecordsPerPart(options) records at a time, and calls take
// with each part, at least once, its figures those of figures (the first
// pass's table).  input: the text rows reads, ended in place as FillTable
// ends it.  Returns DBFMT_OK, DBFMT_NO_MEMORY, or DBFMT_INVALID when a row
// is refused that the first pass took (a fault of this program).
std::int32_t ConvertInParts(InputText& input, RowSource& rows, const ConversionOptions& options,
                            const Header& header, const dbfmt::WideTable& figures,
                            const std::function<bool(dbfmt::WideTable&)>& take);

}  // namespace dbfmt_cli

#endif
