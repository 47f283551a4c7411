// The three writers of the entry points, on a view of any table: what
// DbFormatter's WriteDbase, WriteDelimited and WriteColumns do, and a
// WideTable's the same.
#ifndef DBFMT_WRITERS_TABLE_FILES_H
#define DBFMT_WRITERS_TABLE_FILES_H

#include <cstdint>

#include "../table/table_view.h"

namespace dbfmt {

std::int32_t WriteDbaseFile(const TableView& table, const char* path) noexcept;
std::int32_t WriteDelimitedFile(const TableView& table, const char* path) noexcept;
std::int32_t WriteColumnsFile(const TableView& table, const char* path) noexcept;

}  // namespace dbfmt

#endif  // DBFMT_WRITERS_TABLE_FILES_H
