#include "output/part_writers.h"

#include <new>

#include "output/display_columns.h"
#include "writers/columns_layout.h"
#include "writers/dbase_records.h"
#include "writers/delimited_layout.h"
#include "writers/text_table.h"

namespace dbfmt_cli {

namespace {

namespace platform = dbfmt::platform;

// A record walk's end: false when a scratch buffer could not be obtained
// or a write failed (CloseFile then gives its code).
template <class WriteRecord>
bool WriteEachRecord(const dbfmt::WideTable& part, platform::OutputFile& file, WriteRecord write_record) {
    const RecordNode* record = part.firstRecord;
    dbfmt::RecordPrefetch prefetch(record);
    for (std::int32_t r = 0; r < part.recordCount && record != nullptr; ++r, record = record->next) {
        if (platform::Failed(file)) return false;
        prefetch.Step();
        if (!write_record(record->text)) return false;
    }
    return !platform::Failed(file);
}

// The file the walk writes: opened on the first part, closed at the end
// with the code of its first failure.
struct PartFile {
    platform::OutputFile file{};
    std::int32_t code = DBFMT_OK;
    bool open = false;
    bool out_of_memory = false;

    bool Open(const dbfmt::WideTable& part, const char* path, platform::FileMode mode) {
        code = dbfmt::OpenForWriting(part, path, mode, file);
        open = code == DBFMT_OK;
        return open;
    }
    std::int32_t Close(std::int32_t walked) {
        if (open) {
            const std::int32_t closed = platform::CloseFile(file);
            if (code == DBFMT_OK) code = closed;
        }
        if (out_of_memory) return DBFMT_NO_MEMORY;
        if (walked != DBFMT_OK) return walked;
        return code;
    }
};

template <class Layout>
bool WriteLines(const dbfmt::WideTable& part, platform::OutputFile& file, Layout& layout,
                bool& out_of_memory) {
    dbfmt::ValueRoom rooms[dbfmt::kWideTableMaxFields] = {};
    dbfmt::ColumnRooms(part, rooms);
    const bool long_texts = dbfmt::HoldsAnyLongTexts(part);
    return WriteEachRecord(part, file, [&](const char* text) {
        const bool written = long_texts ? dbfmt::WriteRecordLine<true>(part, rooms, text, file, layout)
                                        : dbfmt::WriteRecordLine<false>(part, rooms, text, file, layout);
        out_of_memory |= !written;
        return written;
    });
}

template <class Layout>
bool WriteTextPart(const dbfmt::WideTable& part, PartFile& out, const char* path, Lines lines,
                   Layout& layout) {
    if (!out.open) {
        if (!out.Open(part, path, platform::FileMode::kText)) return false;
        out.file.flush_lines = lines == Lines::kFlushed;
        dbfmt::WriteHeaderLine(part, out.file, layout);
    }
    return WriteLines(part, out.file, layout, out.out_of_memory);
}

}  // namespace

std::int32_t WriteDbaseParts(TableParts& parts, const char* path) {
    PartFile out;
    dbfmt::DbaseColumn columns[dbfmt::kWideTableMaxFields];
    const std::int32_t walked = parts.ForEachPart([&](dbfmt::WideTable& part) {
        if (!out.open) {
            if (!out.Open(part, path, platform::FileMode::kBinary)) return false;
            dbfmt::WriteDbaseHead(part, parts.Records(), out.file);
            for (int i = 0; i < part.fieldCount; ++i) columns[i] = dbfmt::DbaseColumnOf(part, i);
        }
        return WriteEachRecord(part, out.file, [&](const char* text) {
            const bool written = dbfmt::WriteDbaseRecord(columns, part.fieldCount, text, out.file);
            out.out_of_memory |= !written;
            return written;
        });
    });
    if (out.open && !out.out_of_memory && walked == DBFMT_OK) dbfmt::WriteDbaseEnd(out.file);
    return out.Close(walked);
}

std::int32_t WriteTextParts(TableParts& parts, TextKind kind, const char* path, Lines lines) {
    PartFile out;
    const std::int32_t walked = parts.ForEachPart([&](dbfmt::WideTable& part) {
        // The layouts read the part's figures: made anew for each part.
        if (kind == TextKind::kColumnAligned) {
            dbfmt::CellLayout layout(part);
            return WriteTextPart(part, out, path, lines, layout);
        }
        if (part.fieldCount == 1) {
            dbfmt::CommaLayout<true> layout{part};
            return WriteTextPart(part, out, path, lines, layout);
        }
        dbfmt::CommaLayout<false> layout{part};
        return WriteTextPart(part, out, path, lines, layout);
    });
    return out.Close(walked);
}

std::int32_t WriteDisplayParts(TableParts& parts, const char* path) {
    DisplayColumns columns;
    bool out_of_memory = false;
    std::int32_t walked = parts.ForEachPart([&](dbfmt::WideTable& part) {
        try {
            columns.Observe(part);
        } catch (const std::bad_alloc&) {
            out_of_memory = true;
        }
        return !out_of_memory;
    });
    if (out_of_memory) return DBFMT_NO_MEMORY;
    if (walked != DBFMT_OK) return walked;
    std::int32_t opened = DBFMT_OK;
    walked = parts.ForEachPart([&](dbfmt::WideTable& part) {
        if (!columns.IsOpen()) {
            opened = columns.Open(part, path);
            if (opened != DBFMT_OK) return false;
        }
        out_of_memory |= !columns.WriteRecords(part);
        return !out_of_memory;
    });
    const std::int32_t closed = columns.Close();
    if (opened != DBFMT_OK) return opened;
    if (out_of_memory) return DBFMT_NO_MEMORY;
    if (walked != DBFMT_OK) return walked;
    return closed;
}

bool PartsHoldBytesBeyondAscii(TableParts& parts) {
    bool found = false;
    (void)parts.ForEachPart([&](dbfmt::WideTable& part) {
        found = NamesHoldBytesBeyondAscii(part) || RecordsHoldBytesBeyondAscii(part);
        return !found;
    });
    return found;
}

}  // namespace dbfmt_cli
