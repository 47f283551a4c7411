#include "output/output_pass.h"

#include <algorithm>
#include <memory>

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
bool ShowAsTextFiles(DbFormatter& part, const OutputSettings& settings, std::int32_t& built, Take take) {
    const bool own_widths = settings.text_widths.size() == static_cast<std::size_t>(part.fieldCount);
    std::uint16_t kept[DBFMT_MAX_FIELDS];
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
// it is the library's.
bool InUtf8(const OutputSettings& settings) { return settings.encoding == nullptr || settings.encoding->utf8; }

// The walk that measures the column-aligned files laid out by display
// columns; display false when no name or text holds a byte beyond ASCII
// after all.  DBFMT_OK or DBFMT_NO_MEMORY.
std::int32_t MeasureDisplayColumns(TableParts& parts, const OutputSettings& settings,
                                   std::vector<DisplayWriter*>& writers, bool& display) {
    display = false;
    std::int32_t built = DBFMT_OK;
    bool measured = true;
    const std::int32_t walked = parts.ForEachPart([&](DbFormatter& part) {
        return ShowAsTextFiles(part, settings, built, [&](DbFormatter& shown) {
            display = display || HoldsBytesBeyondAscii(shown);
            for (DisplayWriter* writer : writers) measured = measured && writer->Observe(shown);
            return measured;
        });
    });
    if (walked != DBFMT_OK) return walked;
    if (built != DBFMT_OK) return built;
    return measured ? DBFMT_OK : DBFMT_NO_MEMORY;
}

// Each file's writer: the column-aligned ones by display columns when
// display.
std::vector<std::unique_ptr<PartWriter>> MakeWriters(const std::vector<PassFile>& files, std::uint32_t records,
                                                     bool display) {
    std::vector<std::unique_ptr<PartWriter>> writers;
    for (const PassFile& file : files) {
        if (file.kind == OutputKind::kDbase) {
            writers.push_back(DbaseWriter(file.path, records));
        } else if (file.kind == OutputKind::kCommaSeparated) {
            writers.push_back(TextWriter(TextKind::kCommaSeparated, file.path, file.lines));
        } else if (display) {
            writers.push_back(std::make_unique<DisplayWriter>(file.path));
        } else {
            writers.push_back(TextWriter(TextKind::kColumnAligned, file.path, file.lines));
        }
    }
    return writers;
}

}  // namespace

std::int32_t WriteInOnePass(TableParts& parts, const std::vector<PassFile>& files,
                            const OutputSettings& settings, std::size_t& failed) {
    failed = 0;
    bool any_text = false;
    bool any_column_aligned = false;
    for (const PassFile& file : files) {
        any_text |= IsText(file.kind);
        any_column_aligned |= file.kind == OutputKind::kColumnAligned;
    }
    bool display = any_column_aligned && InUtf8(settings) && parts.MayHoldBytesBeyondAscii();
    std::vector<std::unique_ptr<PartWriter>> writers = MakeWriters(files, parts.Records(), display);
    if (display) {
        std::vector<DisplayWriter*> measured;
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (files[i].kind == OutputKind::kColumnAligned) {
                if (measured.empty()) failed = i;
                measured.push_back(static_cast<DisplayWriter*>(writers[i].get()));
            }
        }
        if (const std::int32_t code = MeasureDisplayColumns(parts, settings, measured, display)) return code;
        if (!display) writers = MakeWriters(files, parts.Records(), false);
    }
    std::size_t first_failed = kNone;
    const auto write_all = [&](DbFormatter& part, bool text) {
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (IsText(files[i].kind) == text && !writers[i]->Write(part)) {
                first_failed = i;
                return false;
            }
        }
        return true;
    };
    std::int32_t built = DBFMT_OK;
    std::int32_t walked = parts.ForEachPart([&](DbFormatter& part) {
        if (!write_all(part, false)) return false;
        return !any_text ||
               ShowAsTextFiles(part, settings, built, [&](DbFormatter& shown) { return write_all(shown, true); });
    });
    if (walked == DBFMT_OK) walked = built;
    std::int32_t result = DBFMT_OK;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::int32_t closed = writers[i]->Close(walked);
        if (closed == DBFMT_OK) continue;
        // The file that failed first is the one named; the others' codes
        // follow from the walk it ended.
        if (result == DBFMT_OK || i == first_failed) {
            result = closed;
            failed = i;
        }
    }
    return result;
}

}  // namespace dbfmt_cli
