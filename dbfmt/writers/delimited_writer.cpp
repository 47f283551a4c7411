// WriteDelimited: the table in the layout of delimited_layout.h.
#include "dbfmt.h"
#include "delimited_layout.h"
#include "table_files.h"
#include "text_table.h"

std::int32_t dbfmt::WriteDelimitedFile(const TableView& table, const char* path) noexcept {
    // The field count is tested once here and becomes a template argument, so the test for an
    // empty lone value costs wider tables nothing.
    if (table.fieldCount == 1) {
        CommaLayout<true> layout{table};
        return WriteTextTable(table, path, layout);
    }
    // A table without fields comes here too; OpenForWriting refuses it before the layout is used.
    CommaLayout<false> layout{table};
    return WriteTextTable(table, path, layout);
}

std::int32_t DbFormatter::WriteDelimited(const char* path) { return dbfmt::WriteDelimitedFile(*this, path); }
