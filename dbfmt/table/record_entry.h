// Record entry: the va_list twin behind DbFormatter::AddRecord.
#ifndef DBFMT_TABLE_RECORD_ENTRY_H
#define DBFMT_TABLE_RECORD_ENTRY_H

#include <cstdarg>
#include <cstdint>

#include "dbfmt.h"

namespace dbfmt {

// Adds one record to table from the list that starts with the letter type
// and goes on in args: pairs of a letter and a value pointer.
std::int32_t AddRecordV(DbFormatter& table, int type, va_list args) noexcept;

}  // namespace dbfmt

#endif  // DBFMT_TABLE_RECORD_ENTRY_H
