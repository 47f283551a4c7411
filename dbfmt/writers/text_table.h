// The walk that the comma-separated and column-aligned writers share: open
// in text mode, a header line, then one line per record with every value in
// its display form.  A Layout decides how a line is put together:
//   void Header(platform::OutputFile&, int field);
//   void BeforeValue(platform::OutputFile&, int field);  // before the scratch
//   void Value(platform::OutputFile&, int field, const Scratch& scratch, std::int32_t length);
// Value may use the rest of the scratch buffer, past the text, as it likes.
// The two layouts are in text_layouts.h; a writer that puts a table's
// records into a file a part at a time takes the same steps as
// WriteTextTable: WriteHeaderLine, then WriteRecordLine for each record.
#ifndef DBFMT_WRITERS_TEXT_TABLE_H
#define DBFMT_WRITERS_TEXT_TABLE_H

#include "../platform/platform.h"
#include "../table/table_view.h"
#include "dbfmt.h"
#include "value_rendering.h"
#include "writer_frame.h"

namespace dbfmt {

// The header line: each field's name as the layout writes it.
template <class Layout>
void WriteHeaderLine(const TableView& table, platform::OutputFile& file, Layout& layout) noexcept {
    for (int i = 0; i < table.fieldCount; ++i) layout.Header(file, i);
    platform::EndLine(file);
}

// Every value of a column gets a scratch buffer of the same size and is
// read up to TextReadLimit: the rooms, one per field of table.
inline void ColumnRooms(const TableView& table, ValueRoom* rooms) noexcept {
    for (int i = 0; i < table.fieldCount; ++i)
        rooms[i] = {TextScratchSize(table, i), TextReadLimit(table, i)};
}

// Whether a column of table holds long texts, whose values are each read
// whole (WriteRecordLine<true>).
inline bool HoldsAnyLongTexts(const TableView& table) noexcept {
    for (int i = 0; i < table.fieldCount; ++i) {
        if (HoldsLongTexts(table, i)) return true;
    }
    return false;
}

// The line of the record whose text is record_text, every value in its
// display form; false when a scratch buffer cannot be obtained.  With
// LongTexts, the values of a column of long texts are each read whole,
// into a buffer as large as they (a walk of its own, so that the usual
// one tests nothing).
template <bool LongTexts, class Layout>
bool WriteRecordLine(const TableView& table, const ValueRoom* rooms, const char* record_text,
                     platform::OutputFile& file, Layout& layout) noexcept {
    std::int32_t position = 0;
    for (int i = 0; i < table.fieldCount; ++i) {
        layout.BeforeValue(file, i);
        ValueRoom room = rooms[i];
        if (LongTexts && room.limit == kMeasureEachValue) room = LongTextRoom(record_text, position, room);
        const Scratch scratch(room.size);
        if (!scratch.ok()) return false;
        const std::int32_t length = ReadDisplayValue(table, i, record_text, position, scratch, room.limit);
        layout.Value(file, i, scratch, length);
    }
    platform::EndLine(file);
    return true;
}

// The records' lines.
template <bool LongTexts, class Layout>
std::int32_t WriteRecordLines(const TableView& table, platform::OutputFile& file, Layout& layout) noexcept {
    ValueRoom rooms[kWideTableMaxFields] = {};
    ColumnRooms(table, rooms);
    const RecordNode* record = table.firstRecord;
    RecordPrefetch prefetch(record);
    // A failed write ends the walk; CloseFile then gives its code.
    for (std::int32_t r = 0; r < table.recordCount && !platform::Failed(file); ++r, record = record->next) {
        prefetch.Step();
        if (!WriteRecordLine<LongTexts>(table, rooms, record->text, file, layout)) {
            (void)platform::CloseFile(file);
            return DBFMT_NO_MEMORY;
        }
    }
    return platform::CloseFile(file);
}

template <class Layout>
std::int32_t WriteTextTable(const TableView& table, const char* path, Layout& layout) noexcept {
    platform::OutputFile file;
    const std::int32_t opened = OpenForWriting(table, path, platform::FileMode::kText, file);
    if (opened != DBFMT_OK) return opened;
    WriteHeaderLine(table, file, layout);
    return HoldsAnyLongTexts(table) ? WriteRecordLines<true>(table, file, layout)
                                    : WriteRecordLines<false>(table, file, layout);
}

}  // namespace dbfmt

#endif  // DBFMT_WRITERS_TEXT_TABLE_H
