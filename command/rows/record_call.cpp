/*
 * Hands a record's two parallel arrays to the table, returning its result code unchanged.
 */
#include "rows/record_call.h"

namespace dbfmt_cli {

std::int32_t AddRecordFrom(dbfmt::WideTable& table, const RecordArguments& record, std::size_t field_count) {
    return table.AddRecordFrom(record.letters, record.values, field_count);
}

}  // namespace dbfmt_cli
