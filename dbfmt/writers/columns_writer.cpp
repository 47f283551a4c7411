// WriteColumns: the table in the layout of columns_layout.h.
#include "columns_layout.h"
#include "dbfmt.h"
#include "table_files.h"
#include "text_table.h"

std::int32_t dbfmt::WriteColumnsFile(const TableView& table, const char* path) noexcept {
    CellLayout layout(table);
    return WriteTextTable(table, path, layout);
}

std::int32_t DbFormatter::WriteColumns(const char* path) { return dbfmt::WriteColumnsFile(*this, path); }
