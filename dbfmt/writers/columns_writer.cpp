// WriteColumns: the table in the layout of columns_layout.h.
#include "columns_layout.h"
#include "dbfmt.h"
#include "text_table.h"

std::int32_t DbFormatter::WriteColumns(const char* path) {
    dbfmt::CellLayout layout(*this);
    return dbfmt::WriteTextTable(*this, path, layout);
}
