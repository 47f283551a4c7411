// Record entry of a WideTable (a DbFormatter's AddRecord runs the same
// code on the table itself): from a variable argument list, as AddRecord,
// or from arrays of letters and value pointers.
#ifndef DBFMT_TABLE_RECORD_ENTRY_H
#define DBFMT_TABLE_RECORD_ENTRY_H

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "table_view.h"

namespace dbfmt {

// Adds one record to table from the list that starts with the letter type
// and goes on in args: pairs of a letter and a value pointer.
std::int32_t AddRecordV(TableMembers& table, int type, va_list args) noexcept;

// The same, from letters[i] and values[i] for field i; the list ends at a
// letter 0, after count pairs or after the last field.  A value pointer
// points to what AddRecord's letter names (a const char or a double).
std::int32_t AddRecordFrom(TableMembers& table, const int* letters, const void* const* values,
                           std::size_t count) noexcept;

}  // namespace dbfmt

#endif  // DBFMT_TABLE_RECORD_ENTRY_H
