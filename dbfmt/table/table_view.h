// A table's members as the record functions and the writers reach them,
// wherever its field arrays lie: a DbFormatter's hold 64 fields (the
// layout hosts reserve), a WideTable's (wide_table.h) 255.  The views keep
// the members' own names, so that code on a view reads as code on the
// table.  A view holds pointers into its table: it is made for a call or a
// write, and lives no longer than the table.
#ifndef DBFMT_TABLE_TABLE_VIEW_H
#define DBFMT_TABLE_TABLE_VIEW_H

#include <cstdint>

#include "dbfmt.h"

namespace dbfmt {

// The fields of a WideTable, the most of any table: the size of the
// writers' per-field arrays.  255 is the most that dBASE III readers read,
// and such a record (at most 254 bytes a field) and header still fit the
// 16-bit lengths of the file's header.
constexpr int kWideTableMaxFields = 255;

// What AddField, AddRecord and the constructor and destructor change.
// Table is DbFormatter or WideTable.  A DbFormatter's AddRecord, the
// hosts' hot path, runs on the table itself (see record_entry.cpp).
struct TableMembers {
    template <class Table>
    explicit TableMembers(Table& table) noexcept
        : maxFields(static_cast<int>(sizeof table.fieldTypes)),
          fieldCount(table.fieldCount),
          fieldTypes(table.fieldTypes),
          fieldNames(table.fieldNames),
          fieldWidths(table.fieldWidths),
          fieldDecimals(table.fieldDecimals),
          firstRecord(table.firstRecord),
          currentRecord(table.currentRecord),
          recordCount(table.recordCount) {}

    int maxFields;  // the fields the arrays hold
    std::uint16_t& fieldCount;
    char* fieldTypes;
    char** fieldNames;
    std::uint16_t* fieldWidths;
    std::uint16_t* fieldDecimals;
    RecordNode*& firstRecord;
    RecordNode*& currentRecord;
    std::int32_t& recordCount;
};

// What the writers read: the fields as the table holds them and its
// records as they stand when the view is made.  Made from a table where a
// writer's part is called with one.
struct TableView {
    template <class Table>
    // cppcheck-suppress noExplicitConstructor
    TableView(const Table& table) noexcept  // NOLINT(google-explicit-constructor): any table is a view
        : fieldCount(table.fieldCount),
          fieldTypes(table.fieldTypes),
          fieldNames(table.fieldNames),
          fieldWidths(table.fieldWidths),
          fieldDecimals(table.fieldDecimals),
          firstRecord(table.firstRecord),
          recordCount(table.recordCount) {}

    std::uint16_t fieldCount;
    const char* fieldTypes;
    const char* const* fieldNames;
    const std::uint16_t* fieldWidths;
    const std::uint16_t* fieldDecimals;
    const RecordNode* firstRecord;
    std::int32_t recordCount;
};

}  // namespace dbfmt

#endif  // DBFMT_TABLE_TABLE_VIEW_H
