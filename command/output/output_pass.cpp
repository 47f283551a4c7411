#include "output/output_pass.h"

#include <algorithm>
#include <memory>
#include <new>

#include "output/display_columns.h"
#include "output/iso_date_table.h"
#include "output/part_render.h"

namespace dbfmt_cli {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

bool IsText(OutputKind kind) { return kind != OutputKind::kDbase; }

// In UTF-8, a column-aligned file whose names or texts hold letters
// beyond ASCII is laid out by display columns (display_columns.h); else
// it is the library's.  Where the table may hold such bytes, the walk
// that writes the files finds out (and measures the texts along), and a
// second walk writes the column-aligned files again when it found some;
// a pipe, which cannot be written again, is measured for in a walk
// before.
struct DisplayLayout {
    bool undecided = false;  // observed in the walk that writes every file
    bool needed = false;     // a name or text holds a byte beyond ASCII
    bool out_of_memory = false;
    DisplayColumns measured;

    void Observe(const dbfmt::WideTable& shown) {
        needed = needed || HoldsBytesBeyondAscii(shown);
        try {
            measured.Observe(shown);
        } catch (const std::bad_alloc&) {
            out_of_memory = true;
        }
    }
};

// The failure of a walk: the code and the file it names.
struct PassFailure {
    std::int32_t code = DBFMT_OK;
    std::size_t file = 0;
};

// The rendering of a walk's parts where they are converted: the dBASE
// files' records, and the comma-separated files' lines where they are
// buffered (a pipe's lines go as each ends).
RecordRendering RenderingFor(const std::vector<PassFile>& files,
                             const std::vector<std::unique_ptr<PartWriter>>& writers,
                             const OutputSettings& settings) {
    bool dbase = false;
    bool comma = false;
    bool comma_flushed = false;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!writers[i]) continue;
        dbase |= files[i].kind == OutputKind::kDbase;
        if (files[i].kind != OutputKind::kCommaSeparated) continue;
        comma = true;
        comma_flushed |= files[i].lines == Lines::kFlushed;
    }
    return RecordRendering(dbase, comma && !comma_flushed, settings);
}

// Writes each part to the writers of files that take: the dBASE files the
// part as it is, the text files the part as they show it, each from the
// part's rendered bytes where it was rendered.  writers[i] may be empty
// (the file is not written in this walk).  display: observed along, when
// given.
PassFailure WriteWalk(TableParts& parts, const std::vector<PassFile>& files,
                      std::vector<std::unique_ptr<PartWriter>>& writers, const OutputSettings& settings,
                      DisplayLayout* display) {
    std::size_t first_failed = kNone;
    const auto writes_now = [&](std::size_t i, bool text) {
        // Once a byte beyond ASCII shows, the library's column-aligned
        // file is of no use: the second walk writes it again.
        return writers[i] && IsText(files[i].kind) == text &&
               !(display != nullptr && display->needed && files[i].kind == OutputKind::kColumnAligned);
    };
    const auto write_all = [&](dbfmt::WideTable& part, const RenderedBytes* rendered, bool text) {
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (!writes_now(i, text)) continue;
            if (!writers[i]->Write(part, rendered)) {
                first_failed = i;
                return false;
            }
        }
        return true;
    };
    // Whether the text files read the part as they show it (else they take
    // its rendered lines alone).
    const auto text_reads_part = [&](const RenderedBytes* rendered) {
        if (display != nullptr) return true;
        for (std::size_t i = 0; i < files.size(); ++i)
            if (writes_now(i, true) && writers[i]->ReadsPart(rendered)) return true;
        return false;
    };
    const RecordRendering rendering = RenderingFor(files, writers, settings);
    std::int32_t built = DBFMT_OK;
    std::int32_t walked = parts.ForEachPart(
        [&](dbfmt::WideTable& part, const RenderedBytes* rendered) {
            if (!write_all(part, rendered, false)) return false;
            if (!text_reads_part(rendered)) return write_all(part, rendered, true);
            return ShowAsTextFiles(part, settings, built, [&](dbfmt::WideTable& shown) {
                if (display != nullptr) display->Observe(shown);
                return (display == nullptr || !display->out_of_memory) && write_all(shown, rendered, true);
            });
        },
        &rendering);
    if (walked == DBFMT_OK) walked = built;
    if (walked == DBFMT_OK && display != nullptr && display->out_of_memory) walked = DBFMT_NO_MEMORY;
    PassFailure failure;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!writers[i]) continue;
        const std::int32_t closed = writers[i]->Close(walked);
        if (closed == DBFMT_OK) continue;
        // The file that failed first is the one named; the others' codes
        // follow from the walk it ended.
        if (failure.code == DBFMT_OK || i == first_failed) failure = {closed, i};
    }
    return failure;
}

// The walk before, for a column-aligned file on a pipe: display decided.
std::int32_t MeasureFirst(TableParts& parts, const OutputSettings& settings, DisplayLayout& display) {
    std::int32_t built = DBFMT_OK;
    const std::int32_t walked = parts.ForEachPart(
        [&](dbfmt::WideTable& part, const RenderedBytes*) {
            return ShowAsTextFiles(part, settings, built, [&](dbfmt::WideTable& shown) {
                display.Observe(shown);
                return !display.out_of_memory;
            });
        },
        nullptr);
    if (walked != DBFMT_OK) return walked;
    if (built != DBFMT_OK) return built;
    return display.out_of_memory ? DBFMT_NO_MEMORY : DBFMT_OK;
}

std::unique_ptr<PartWriter> WriterOf(const PassFile& file, std::uint32_t records,
                                     const DisplayLayout& display) {
    switch (file.kind) {
        case OutputKind::kDbase:
            return DbaseWriter(file.path, records);
        case OutputKind::kCommaSeparated:
            return TextWriter(TextKind::kCommaSeparated, file.path, file.lines);
        case OutputKind::kColumnAligned:
            break;
    }
    if (!display.undecided && display.needed)
        return std::make_unique<DisplayWriter>(file.path, display.measured);
    return TextWriter(TextKind::kColumnAligned, file.path, file.lines);
}

}  // namespace

std::int32_t WriteInOnePass(TableParts& parts, const std::vector<PassFile>& files,
                            const OutputSettings& settings, std::size_t& failed) {
    failed = 0;
    DisplayLayout display;
    bool on_a_pipe = false;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (files[i].kind != OutputKind::kColumnAligned) continue;
        if (!display.undecided) failed = i;
        display.undecided = true;
        on_a_pipe |= files[i].lines == Lines::kFlushed;
    }
    display.undecided = display.undecided && (settings.encoding == nullptr || settings.encoding->utf8) &&
                        parts.MayHoldBytesBeyondAscii();
    if (display.undecided && on_a_pipe) {
        if (const std::int32_t code = MeasureFirst(parts, settings, display)) return code;
        display.undecided = false;
    }
    std::vector<std::unique_ptr<PartWriter>> writers;
    for (const PassFile& file : files) writers.push_back(WriterOf(file, parts.Records(), display));
    PassFailure failure = WriteWalk(parts, files, writers, settings, display.undecided ? &display : nullptr);
    if (failure.code == DBFMT_OK && display.undecided && display.needed) {
        display.undecided = false;
        for (std::size_t i = 0; i < files.size(); ++i) {
            writers[i] = files[i].kind == OutputKind::kColumnAligned
                             ? WriterOf(files[i], parts.Records(), display)
                             : nullptr;
        }
        failure = WriteWalk(parts, files, writers, settings, nullptr);
    }
    failed = failure.file;
    return failure.code;
}

}  // namespace dbfmt_cli
