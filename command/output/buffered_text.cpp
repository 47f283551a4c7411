/*
 * Writes both text files with the library's layouts and line walk: each entry point builds its
 * layout and hands it to one shared template.
 */
#include "output/buffered_text.h"

#include "writers/columns_layout.h"
#include "writers/delimited_layout.h"
#include "writers/text_table.h"

namespace dbfmt_cli {

namespace {

// WriteTextTable with the file's lines kept in its buffer.
template <class Layout>
std::int32_t WriteBufferedTable(const DbFormatter& table, const char* path, Layout& layout) {
    dbfmt::platform::OutputFile file;
    const std::int32_t opened = dbfmt::OpenForWriting(table, path, dbfmt::platform::FileMode::kText, file);
    if (opened != DBFMT_OK) return opened;
    // Set after the open and before the first line, so that the header line is buffered too.
    file.flush_lines = false;
    dbfmt::WriteHeaderLine(table, file, layout);
    // The table is asked once, and the answer picks the walk's instance for all records.
    return dbfmt::HoldsAnyLongTexts(table) ? dbfmt::WriteRecordLines<true>(table, file, layout)
                                           : dbfmt::WriteRecordLines<false>(table, file, layout);
}

}  // namespace

std::int32_t WriteBufferedDelimited(const DbFormatter& table, const char* path) {
    // The field count is tested here because the layout takes it as a template argument.
    if (table.fieldCount == 1) {
        dbfmt::CommaLayout<true> layout{table};
        return WriteBufferedTable(table, path, layout);
    }
    dbfmt::CommaLayout<false> layout{table};
    return WriteBufferedTable(table, path, layout);
}

std::int32_t WriteBufferedColumns(const DbFormatter& table, const char* path) {
    dbfmt::CellLayout layout(table);
    return WriteBufferedTable(table, path, layout);
}

}  // namespace dbfmt_cli
