/*
 * Writes the output files a part at a time. A writer's first Write opens its file and writes the
 * head, and each Write adds that part's records, from bytes rendered beforehand where the writer
 * takes them, else by walking the records. A failure makes Write return false and is kept in the
 * writer, so that Close, called once after the last part, can tell its code.
 */
#include "output/part_writers.h"

#include <new>
#include <utility>

#include "output/part_render.h"
#include "writers/columns_layout.h"
#include "writers/dbase_records.h"
#include "writers/delimited_layout.h"
#include "writers/text_table.h"

namespace dbfmt_cli {

namespace {

namespace platform = dbfmt::platform;

// The file a writer writes: opened on the first part, closed at the end
// with the code of its first failure.
struct PartFile {
    platform::OutputFile file{};
    // Also bars a second try: once Open has failed, open is false and code is not DBFMT_OK, and
    // the writers return false without opening again.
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
        // The walk's code comes last: a walk ended by a writer's false may itself report DBFMT_OK,
        // as WholeTable does, which would hide the failure.
        if (code != DBFMT_OK) return code;
        return walked;
    }
};

class DbasePartWriter : public PartWriter {
public:
    DbasePartWriter(std::string path, std::uint32_t records) : path_(std::move(path)), records_(records) {}

    bool Write(dbfmt::WideTable& part, const RenderedBytes* rendered) override {
        if (!out_.open) {
            if (out_.code != DBFMT_OK || !out_.Open(part, path_, platform::FileMode::kBinary)) return false;
            // The head carries the total given at construction, since it is written before this
            // writer has seen the later parts.
            dbfmt::WriteDbaseHead(part, records_, out_.file);
            // Worked out once: the figures are the same in every part, so the first part's columns
            // serve the others.
            for (int i = 0; i < part.fieldCount; ++i) columns_[i] = dbfmt::DbaseColumnOf(part, i);
        }
        if (rendered != nullptr && rendered->dbase) {
            const std::string& bytes = rendered->dbase_bytes;
            platform::WriteBytes(out_.file, bytes.data(), bytes.size());
            return !platform::Failed(out_.file);
        }
        out_.out_of_memory |= !WriteDbaseRecords(part, columns_, out_.file);
        return !out_.out_of_memory && !platform::Failed(out_.file);
    }
    std::int32_t Close(std::int32_t walked) override {
        // A walk cut short by memory, or by a part that could not be made, gets no end written.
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

    bool Write(dbfmt::WideTable& part, const RenderedBytes* rendered) override {
        // The layouts read the part's figures: made anew for each part.
        if (kind_ == TextKind::kColumnAligned) {
            dbfmt::CellLayout layout(part);
            // nullptr because the rendered text bytes are comma-separated lines, not aligned ones:
            // this kind walks its records for each part.
            return WritePart(part, layout, nullptr);
        }
        const std::string* bytes = rendered != nullptr && rendered->comma ? &rendered->comma_bytes : nullptr;
        if (part.fieldCount == 1) {
            dbfmt::CommaLayout<true> layout{part};
            return WritePart(part, layout, bytes);
        }
        dbfmt::CommaLayout<false> layout{part};
        return WritePart(part, layout, bytes);
    }
    // The head alone reads the part, once rendered lines come.
    bool ReadsPart(const RenderedBytes* rendered) const override {
        return kind_ == TextKind::kColumnAligned || rendered == nullptr || !rendered->comma || !out_.open;
    }
    std::int32_t Close(std::int32_t walked) override { return out_.Close(walked); }

private:
    // rendered: the part's lines, rendered already (the part then gives
    // the head alone).
    template <class Layout>
    bool WritePart(const dbfmt::WideTable& part, Layout& layout, const std::string* rendered) {
        if (!out_.open) {
            if (out_.code != DBFMT_OK || !out_.Open(part, path_, platform::FileMode::kText)) return false;
            // Set between the opening and the header line, so that the header follows the same
            // flushing rule as the records.
            out_.file.flush_lines = lines_ == Lines::kFlushed;
            dbfmt::WriteHeaderLine(part, out_.file, layout);
        }
        if (rendered != nullptr) {
            platform::WriteBytes(out_.file, rendered->data(), rendered->size());
            return !platform::Failed(out_.file);
        }
        out_.out_of_memory |= !WriteTextLines(part, layout, out_.file);
        return !out_.out_of_memory && !platform::Failed(out_.file);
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

bool DisplayWriter::Write(dbfmt::WideTable& part, const RenderedBytes* rendered) {
    (void)rendered;  // laid out here: its measures are the walk's
    if (out_of_memory_ || opened_ != DBFMT_OK) return false;
    if (!columns_.IsOpen()) {
        try {
            // Taken at the first Write, not in the constructor, so that parts observed after this
            // writer was made still count.
            columns_.TakeMeasures(measured_);
        } catch (const std::bad_alloc&) {
            out_of_memory_ = true;
            return false;
        }
        opened_ = columns_.Open(part, path_.c_str());
        if (opened_ != DBFMT_OK) return false;
    }
    // Plain assignment loses nothing: the test at the top lets no call get here with
    // out_of_memory_ already true.
    out_of_memory_ = !columns_.WriteRecords(part);
    return !out_of_memory_;
}

std::int32_t DisplayWriter::Close(std::int32_t walked) {
    // Closed before the tests, so that no early return skips it; an opening failure is told first,
    // then memory, then the closing's own code.
    const std::int32_t closed = columns_.Close();
    if (opened_ != DBFMT_OK) return opened_;
    if (out_of_memory_) return DBFMT_NO_MEMORY;
    if (closed != DBFMT_OK) return closed;
    return walked;
}

}  // namespace dbfmt_cli
