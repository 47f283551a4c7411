/*
 * Writes a part's dBASE records to a file, and renders those records and the comma-separated lines
 * into strings instead. Render opens a file in memory for each kind asked for, runs over it the
 * same record walk that the direct writers use, and sets that kind's flag once its string is
 * whole. Heads are not rendered here.
 */
#include "output/part_render.h"

#include <new>

#include "writers/delimited_layout.h"

namespace dbfmt_cli {

namespace platform = dbfmt::platform;

bool WriteDbaseRecords(const dbfmt::WideTable& part, const dbfmt::DbaseColumn* columns,
                       platform::OutputFile& file) {
    bool out_of_memory = false;
    WriteEachRecord(part, file, [&](const char* text) {
        const bool written = dbfmt::WriteDbaseRecord(columns, part.fieldCount, text, file);
        // WriteEachRecord gives false for a failed write too, so its result is dropped and memory
        // is noted here; a write's failure stays with file, for the caller to ask.
        out_of_memory |= !written;
        return written;
    });
    return !out_of_memory;
}

namespace {

// A file in memory's bytes, appended to the string given as its sink.
bool KeepInString(void* sink, const char* bytes, std::size_t size) {
    try {
        static_cast<std::string*>(sink)->append(bytes, size);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Runs write into a file in memory whose bytes go to out; false when
// memory ran out.
template <class Write>
bool RenderInto(std::string& out, Write write) {
    out.clear();
    platform::OutputFile file;
    platform::OpenInMemory(file, KeepInString, &out);
    const bool written = write(file);
    // CloseFile stands first so that && cannot skip it: the file is closed even after write gave
    // false.
    return platform::CloseFile(file) == 0 && written;
}

bool RenderCommaLines(dbfmt::WideTable& shown, std::string& out) {
    return RenderInto(out, [&](platform::OutputFile& file) {
        if (shown.fieldCount == 1) {
            dbfmt::CommaLayout<true> layout{shown};
            return WriteTextLines(shown, layout, file);
        }
        dbfmt::CommaLayout<false> layout{shown};
        return WriteTextLines(shown, layout, file);
    });
}

}  // namespace

std::int32_t RecordRendering::Render(dbfmt::WideTable& part, RenderedBytes& bytes) const {
    // Cleared first, so that an early return leaves no flag set over half-made bytes or those of
    // an earlier part.
    bytes.dbase = false;
    bytes.comma = false;
    if (dbase_) {
        dbfmt::DbaseColumn columns[dbfmt::kWideTableMaxFields];
        for (int i = 0; i < part.fieldCount; ++i) columns[i] = dbfmt::DbaseColumnOf(part, i);
        if (!RenderInto(bytes.dbase_bytes,
                        [&](platform::OutputFile& file) { return WriteDbaseRecords(part, columns, file); }))
            return DBFMT_NO_MEMORY;
        bytes.dbase = true;
    }
    if (comma_) {
        std::int32_t built = DBFMT_OK;
        const bool rendered = ShowAsTextFiles(part, settings_, built, [&](dbfmt::WideTable& shown) {
            return RenderCommaLines(shown, bytes.comma_bytes);
        });
        if (!rendered) return DBFMT_NO_MEMORY;
        bytes.comma = true;
    }
    return DBFMT_OK;
}

}  // namespace dbfmt_cli
