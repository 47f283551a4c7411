// The walk that the comma-separated and column-aligned writers share: open
// in text mode, a header line, then one line per record with every value in
// its display form.  A Layout decides how a line is put together:
//   void Header(platform::OutputFile&, int field);
//   void BeforeValue(platform::OutputFile&, int field);  // before the scratch
//   void Value(platform::OutputFile&, int field, const Scratch& scratch, std::int32_t length);
// Value may use the rest of the scratch buffer, past the text, as it likes.
#ifndef DBFMT_WRITERS_TEXT_TABLE_H
#define DBFMT_WRITERS_TEXT_TABLE_H

#include "../platform/platform.h"
#include "dbfmt.h"
#include "value_rendering.h"
#include "writer_frame.h"

namespace dbfmt {

template <class Layout>
std::int32_t WriteTextTable(const DbFormatter& table, const char* path, Layout& layout) noexcept {
    platform::OutputFile file;
    const std::int32_t opened = OpenForWriting(table, path, platform::FileMode::kText, file);
    if (opened != DBFMT_OK) return opened;

    for (int i = 0; i < table.fieldCount; ++i) layout.Header(file, i);
    platform::EndLine(file);

    // Every value of a column gets a scratch buffer of the same size, but
    // in a column of long texts, each is as large as its value.
    std::size_t scratch_size[DBFMT_MAX_FIELDS];
    bool long_texts[DBFMT_MAX_FIELDS];
    for (int i = 0; i < table.fieldCount; ++i) {
        scratch_size[i] = TextScratchSize(table, i);
        long_texts[i] = HoldsLongTexts(table, i);
    }

    const RecordNode* record = table.firstRecord;
    RecordPrefetch prefetch(record);
    // A failed write ends the walk; CloseFile then gives its code.
    for (std::int32_t r = 0; r < table.recordCount && !platform::Failed(file); ++r, record = record->next) {
        prefetch.Step();
        std::int32_t position = 0;
        for (int i = 0; i < table.fieldCount; ++i) {
            layout.BeforeValue(file, i);
            std::uint32_t limit = table.fieldWidths[i];
            std::size_t size = scratch_size[i];
            if (long_texts[i]) {
                limit = static_cast<std::uint32_t>(ValueLength(record->text, position));
                if (limit >= size) size = std::size_t{limit} + 1;
            }
            const Scratch scratch(size);
            if (!scratch.ok()) {
                (void)platform::CloseFile(file);
                return DBFMT_NO_MEMORY;
            }
            const std::int32_t length = ReadDisplayValue(table, i, record->text, position, scratch, limit);
            layout.Value(file, i, scratch, length);
        }
        platform::EndLine(file);
    }
    return platform::CloseFile(file);
}

}  // namespace dbfmt

#endif  // DBFMT_WRITERS_TEXT_TABLE_H
