// One record of the table built from arrays: a letter and a value pointer
// for each field, as AddRecord takes them, passed to the table whole.
#ifndef DBFMT_COMMAND_ROWS_RECORD_CALL_H
#define DBFMT_COMMAND_ROWS_RECORD_CALL_H

#include <cstddef>
#include <cstdint>

#include "dbfmt.h"
#include "table/wide_table.h"

namespace dbfmt_cli {

struct RecordArguments {
    // letters[i] is field i's type letter, or 0 to end the list there.
    int letters[dbfmt::kWideTableMaxFields] = {};
    const void* values[dbfmt::kWideTableMaxFields] = {};
};

// field_count: the table's fields; pairs after them are not read.
std::int32_t AddRecordFrom(dbfmt::WideTable& table, const RecordArguments& record, std::size_t field_count);

}  // namespace dbfmt_cli

#endif
