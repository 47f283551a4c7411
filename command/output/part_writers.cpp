#include "output/part_writers.h"

#include <new>
#include <utility>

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

// The file a writer writes: opened on the first part, closed at the end
// with the code of its first failure.
struct PartFile {
    platform::OutputFile file{};
    std::int32_t code = DBFMT_OK;
    bool open = false;
    bool out_of_memory = false;

    bool Open(const dbfmt::WideTable& part, const std::string& path, platform::FileMode mode) {
        code = dbfmt::OpenForWriting(part, path.c_str(), mode, file);
        open = code == DBFMT_OK;
        return open;
    }
    std::int32_t Close(std::int32_t walked) {
        if (open) {
            open = false;
            const std::int32_t closed = platform::CloseFile(file);
            if (code == DBFMT_OK) code = closed;
        }
        if (out_of_memory) return DBFMT_NO_MEMORY;
        if (code != DBFMT_OK) return code;
        return walked;
    }
};

class DbasePartWriter : public PartWriter {
public:
    DbasePartWriter(std::string path, std::uint32_t records) : path_(std::move(path)), records_(records) {}

    bool Write(dbfmt::WideTable& part) override {
        if (!out_.open) {
            if (out_.code != DBFMT_OK || !out_.Open(part, path_, platform::FileMode::kBinary)) return false;
            dbfmt::WriteDbaseHead(part, records_, out_.file);
            for (int i = 0; i < part.fieldCount; ++i) columns_[i] = dbfmt::DbaseColumnOf(part, i);
        }
        return WriteEachRecord(part, out_.file, [&](const char* text) {
            const bool written = dbfmt::WriteDbaseRecord(columns_, part.fieldCount, text, out_.file);
            out_.out_of_memory |= !written;
            return written;
        });
    }
    std::int32_t Close(std::int32_t walked) override {
        if (out_.open && !out_.out_of_memory && walked == DBFMT_OK) dbfmt::WriteDbaseEnd(out_.file);
        return out_.Close(walked);
    }

private:
    std::string path_;
    std::uint32_t records_;
    PartFile out_;
    dbfmt::DbaseColumn columns_[dbfmt::kWideTableMaxFields];
};

class TextPartWriter : public PartWriter {
public:
    TextPartWriter(TextKind kind, std::string path, Lines lines)
        : kind_(kind), path_(std::move(path)), lines_(lines) {}

    bool Write(dbfmt::WideTable& part) override {
        // The layouts read the part's figures: made anew for each part.
        if (kind_ == TextKind::kColumnAligned) {
            dbfmt::CellLayout layout(part);
            return WritePart(part, layout);
        }
        if (part.fieldCount == 1) {
            dbfmt::CommaLayout<true> layout{part};
            return WritePart(part, layout);
        }
        dbfmt::CommaLayout<false> layout{part};
        return WritePart(part, layout);
    }
    std::int32_t Close(std::int32_t walked) override { return out_.Close(walked); }

private:
    template <class Layout>
    bool WritePart(const dbfmt::WideTable& part, Layout& layout) {
        if (!out_.open) {
            if (out_.code != DBFMT_OK || !out_.Open(part, path_, platform::FileMode::kText)) return false;
            out_.file.flush_lines = lines_ == Lines::kFlushed;
            dbfmt::WriteHeaderLine(part, out_.file, layout);
        }
        dbfmt::ValueRoom rooms[dbfmt::kWideTableMaxFields] = {};
        dbfmt::ColumnRooms(part, rooms);
        const bool long_texts = dbfmt::HoldsAnyLongTexts(part);
        return WriteEachRecord(part, out_.file, [&](const char* text) {
            const bool written = long_texts
                                     ? dbfmt::WriteRecordLine<true>(part, rooms, text, out_.file, layout)
                                     : dbfmt::WriteRecordLine<false>(part, rooms, text, out_.file, layout);
            out_.out_of_memory |= !written;
            return written;
        });
    }

    TextKind kind_;
    std::string path_;
    Lines lines_;
    PartFile out_;
};

}  // namespace

std::unique_ptr<PartWriter> DbaseWriter(const std::string& path, std::uint32_t records) {
    return std::make_unique<DbasePartWriter>(path, records);
}

std::unique_ptr<PartWriter> TextWriter(TextKind kind, const std::string& path, Lines lines) {
    return std::make_unique<TextPartWriter>(kind, path, lines);
}

bool DisplayWriter::Write(dbfmt::WideTable& part) {
    if (out_of_memory_ || opened_ != DBFMT_OK) return false;
    if (!columns_.IsOpen()) {
        try {
            columns_.TakeMeasures(measured_);
        } catch (const std::bad_alloc&) {
            out_of_memory_ = true;
            return false;
        }
        opened_ = columns_.Open(part, path_.c_str());
        if (opened_ != DBFMT_OK) return false;
    }
    out_of_memory_ = !columns_.WriteRecords(part);
    return !out_of_memory_;
}

std::int32_t DisplayWriter::Close(std::int32_t walked) {
    const std::int32_t closed = columns_.Close();
    if (opened_ != DBFMT_OK) return opened_;
    if (out_of_memory_) return DBFMT_NO_MEMORY;
    if (closed != DBFMT_OK) return closed;
    return walked;
}

}  // namespace dbfmt_cli
