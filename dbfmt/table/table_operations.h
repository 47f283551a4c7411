// The operations of a table on its members, which DbFormatter and
// WideTable both run (see table_view.h); the record entry is in
// record_entry.h, the writers in writers/table_files.h.
#ifndef DBFMT_TABLE_TABLE_OPERATIONS_H
#define DBFMT_TABLE_TABLE_OPERATIONS_H

#include <cstdint>

#include "table_view.h"

namespace dbfmt {

// The constructor's work: no field, no record, every figure 0.
void ClearTable(TableMembers& table) noexcept;

// The destructor's work: releases every field name and record.
void ReleaseTable(TableMembers& table) noexcept;

// AddField, as the public header describes it, with table.maxFields for
// the limit.
std::int32_t AddFieldTo(TableMembers& table, char type, const char* name) noexcept;

}  // namespace dbfmt

#endif  // DBFMT_TABLE_TABLE_OPERATIONS_H
