// The record walks of the files written a part at a time, shared by the
// writers (part_writers.h) and the rendering on the threads that convert
// the parts (RecordRendering): the same library code renders the records
// wherever it runs, so the bytes are the same.
#ifndef DBFMT_COMMAND_OUTPUT_PART_RENDER_H
#define DBFMT_COMMAND_OUTPUT_PART_RENDER_H

#include <algorithm>
#include <cstdint>

#include "dbfmt.h"
#include "output/iso_date_table.h"
#include "output/output_files.h"
#include "rows/rendered_part.h"
#include "writers/dbase_records.h"
#include "writers/text_table.h"

namespace dbfmt_cli {

// A record walk's end: false when a scratch buffer could not be obtained
// or a write failed (CloseFile then gives its code).
template <class WriteRecord>
bool WriteEachRecord(const dbfmt::WideTable& part, dbfmt::platform::OutputFile& file,
                     WriteRecord write_record) {
    const RecordNode* record = part.firstRecord;
    dbfmt::RecordPrefetch prefetch(record);
    for (std::int32_t r = 0; r < part.recordCount && record != nullptr; ++r, record = record->next) {
        if (dbfmt::platform::Failed(file)) return false;
        prefetch.Step();
        if (!write_record(record->text)) return false;
    }
    return !dbfmt::platform::Failed(file);
}

// The dBASE file's records of part; false when memory ran out.
bool WriteDbaseRecords(const dbfmt::WideTable& part, const dbfmt::DbaseColumn* columns,
                       dbfmt::platform::OutputFile& file);

// The text file's lines of part, by layout; false when memory ran out.
template <class Layout>
bool WriteTextLines(const dbfmt::WideTable& part, Layout& layout, dbfmt::platform::OutputFile& file) {
    dbfmt::ValueRoom rooms[dbfmt::kWideTableMaxFields] = {};
    dbfmt::ColumnRooms(part, rooms);
    const bool long_texts = dbfmt::HoldsAnyLongTexts(part);
    bool out_of_memory = false;
    WriteEachRecord(part, file, [&](const char* text) {
        const bool written = long_texts ? dbfmt::WriteRecordLine<true>(part, rooms, text, file, layout)
                                        : dbfmt::WriteRecordLine<false>(part, rooms, text, file, layout);
        out_of_memory |= !written;
        return written;
    });
    return !out_of_memory;
}

// Calls take with the part as the text files show it: with the text
// files' widths where a pinned field stores longer numbers (so that each
// number is read whole; the dBASE file keeps the table's figures, which
// hold the pinned layouts), and under --text-dates iso as a copy whose
// dates are YYYY-MM-DD texts (see iso_date_table.h).  The part's figures
// are set back after.  built: DBFMT_NO_MEMORY when the copy could not be
// made.
template <class Take>
bool ShowAsTextFiles(dbfmt::WideTable& part, const OutputSettings& settings, std::int32_t& built, Take take) {
    const bool own_widths = settings.text_widths.size() == static_cast<std::size_t>(part.fieldCount);
    std::uint16_t kept[dbfmt::kWideTableMaxFields];
    std::copy(part.fieldWidths, part.fieldWidths + part.fieldCount, kept);
    if (own_widths) std::copy(settings.text_widths.begin(), settings.text_widths.end(), part.fieldWidths);
    bool going_on = false;
    if (settings.iso_text_dates && HasDateField(part)) {
        IsoDateTable iso;
        built = iso.Build(part, part.fieldWidths);
        going_on = built == DBFMT_OK && take(iso.table());
    } else {
        going_on = take(part);
    }
    std::copy(kept, kept + part.fieldCount, part.fieldWidths);
    return going_on;
}

// The rendering of the dBASE file's records (dbase) and the comma-separated
// file's lines (comma) that a walk writes from rendered bytes.
class RecordRendering : public PartRendering {
public:
    RecordRendering(bool dbase, bool comma, const OutputSettings& settings)
        : dbase_(dbase), comma_(comma), settings_(settings) {}
    std::int32_t Render(dbfmt::WideTable& part, RenderedBytes& bytes) const override;

private:
    bool dbase_;
    bool comma_;
    const OutputSettings& settings_;
};

}  // namespace dbfmt_cli

#endif
