#include "output/output_pass.h"

#include <algorithm>
#include <memory>
#include <new>

#include "output/display_columns.h"
#include "output/iso_date_table.h"

namespace dbfmt_cli {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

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

// Writes each part to the writers of files that take: the dBASE files the
// part as it is, the text files the part as they show it.  writers[i]
// may be empty (the file is not written in this walk).  display: observed
// along, when given.
PassFailure WriteWalk(TableParts& parts, const std::vector<PassFile>& files,
                      std::vector<std::unique_ptr<PartWriter>>& writers, const OutputSettings& settings,
                      DisplayLayout* display) {
    bool any_text = false;
    for (std::size_t i = 0; i < files.size(); ++i) any_text |= writers[i] && IsText(files[i].kind);
    std::size_t first_failed = kNone;
    const auto write_all = [&](dbfmt::WideTable& part, bool text) {
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (!writers[i] || IsText(files[i].kind) != text) continue;
            // Once a byte beyond ASCII shows, the library's column-aligned
            // file is of no use: the second walk writes it again.
            if (display != nullptr && display->needed && files[i].kind == OutputKind::kColumnAligned)
                continue;
            if (!writers[i]->Write(part)) {
                first_failed = i;
                return false;
            }
        }
        return true;
    };
    std::int32_t built = DBFMT_OK;
    std::int32_t walked = parts.ForEachPart([&](dbfmt::WideTable& part) {
        if (!write_all(part, false)) return false;
        return !any_text || ShowAsTextFiles(part, settings, built, [&](dbfmt::WideTable& shown) {
            if (display != nullptr) display->Observe(shown);
            return (display == nullptr || !display->out_of_memory) && write_all(shown, true);
        });
    });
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
    const std::int32_t walked = parts.ForEachPart([&](dbfmt::WideTable& part) {
        return ShowAsTextFiles(part, settings, built, [&](dbfmt::WideTable& shown) {
            display.Observe(shown);
            return !display.out_of_memory;
        });
    });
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
