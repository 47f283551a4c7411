// WideTable's operations: those of DbFormatter, on its wider arrays.
#include "wide_table.h"

#include <cstdarg>

#include "../writers/table_files.h"
#include "record_entry.h"
#include "table_operations.h"

namespace dbfmt {

// ClearTable sets the members that are read before they are written.
// cppcheck-suppress uninitMemberVar
WideTable::WideTable() noexcept : fieldCount(0), firstRecord(nullptr), recordCount(0) {
    TableMembers members(*this);
    ClearTable(members);
}

WideTable::~WideTable() {
    TableMembers members(*this);
    ReleaseTable(members);
}

std::int32_t WideTable::AddField(char type, const char* name) noexcept {
    // The view takes its limit from sizeof fieldTypes, one byte a field, so the shared code stops
    // at 255 here.
    TableMembers members(*this);
    return AddFieldTo(members, type, name);
}

std::int32_t WideTable::AddRecord(int type, ...) noexcept {  // NOLINT(cert-dcl50-cpp)
    va_list args;
    va_start(args, type);
    TableMembers members(*this);
    // type goes separately because args starts after it, at the first value pointer.
    const std::int32_t result = AddRecordV(members, type, args);
    // Must run before the return, hence the result held in a local.
    va_end(args);
    return result;
}

std::int32_t WideTable::AddRecordFrom(const int* letters, const void* const* values,
                                      std::size_t count) noexcept {
    TableMembers members(*this);
    // The qualifier is needed: the member of the same name hides the free function.
    return dbfmt::AddRecordFrom(members, letters, values, count);
}

std::int32_t WideTable::FollowRecordFrom(RecordFigures& figures, const int* letters,
                                         const void* const* values, std::size_t count) noexcept {
    TableMembers members(*this);
    return dbfmt::FollowRecordFrom(members, figures, letters, values, count);
}

void WideTable::SettleNumberWidths(const RecordFigures& figures) noexcept {
    TableMembers members(*this);
    dbfmt::SettleNumberWidths(members, figures);
}

// *this converts implicitly to a TableView, which copies the counts but points into this table's
// arrays.
std::int32_t WideTable::WriteDbase(const char* path) noexcept { return WriteDbaseFile(*this, path); }
std::int32_t WideTable::WriteDelimited(const char* path) noexcept { return WriteDelimitedFile(*this, path); }
std::int32_t WideTable::WriteColumns(const char* path) noexcept { return WriteColumnsFile(*this, path); }

}  // namespace dbfmt
