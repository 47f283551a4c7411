/*
 * Shows a long run's progress on standard error, either as a bar redrawn over itself or as a line
 * about the files being written. Both stay silent without a terminal or before the quiet start has
 * passed. The bar's line is left open, so Finish has to clear it before other text is printed, as
 * BeginWriting does.
 */
#include "common/progress.h"

#include <cstdio>

#include "common/shown_text.h"
#include "system/system.h"

namespace dbfmt_cli {

namespace {

// Runs shorter than this show no bar at all.
constexpr std::chrono::milliseconds kQuietStart(300);
constexpr std::chrono::milliseconds kRedrawEvery(100);
constexpr int kBarWidth = 30;

}  // namespace

Progress::Progress(bool shown) : terminal_(shown && sys::StandardErrorIsTerminal()), started_(Clock::now()) {}

void Progress::Begin(const char* label, std::uint64_t total) {
    label_ = label;
    total_ = total;
}

void Progress::Update(std::uint64_t done) {
    if (!terminal_) return;
    const Clock::time_point now = Clock::now();
    // The quiet start counts from construction, not from Begin, so a later stage of a long run
    // draws at its first report.
    if (now - started_ < kQuietStart || (drawn_ && now - last_drawn_ < kRedrawEvery)) return;
    last_drawn_ = now;
    Draw(done);
}

void Progress::Draw(std::uint64_t done) {
    const double mib = static_cast<double>(done) / (1024.0 * 1024.0);
    if (total_ == 0) {
        std::fprintf(stderr, "\r%-9s %.1f MiB", label_, mib);
    } else {
        // Capped so that the bar and percentage stop at full; the MiB figure shows done as given.
        // With 50 of 200, 7 of the 30 places fill (7.5 cut down) at 25%.
        const std::uint64_t capped = done < total_ ? done : total_;
        const int filled = static_cast<int>(capped * kBarWidth / total_);
        char bar[kBarWidth + 1];
        for (int i = 0; i < kBarWidth; ++i) bar[i] = i < filled ? '#' : '.';
        bar[kBarWidth] = '\0';
        std::fprintf(stderr, "\r%-9s [%s] %3d%%  %.1f MiB", label_, bar,
                     static_cast<int>(capped * 100 / total_), mib);
    }
    std::fflush(stderr);
    drawn_ = true;
}

void Progress::Finish() {
    // Without a drawn bar the terminal line is left alone, so calling again, as the destructor
    // does, is harmless.
    if (!drawn_) return;
    std::fflush(stderr);
    sys::ClearTerminalLine();
    drawn_ = false;
}

}  // namespace dbfmt_cli

namespace dbfmt_cli {

void Progress::BeginWriting(const std::string& names) {
    Finish();
    file_started_ = Clock::now();
    // Decided once here and kept, so that EndWriting adds a time only to a line that was begun.
    file_shown_ = terminal_ && file_started_ - started_ >= kQuietStart;
    if (!file_shown_) return;
    std::fprintf(stderr, "writing %s ...", ShownText(names).c_str());
    std::fflush(stderr);
}

void Progress::EndWriting() {
    if (!file_shown_) return;
    const std::chrono::duration<double> took = Clock::now() - file_started_;
    std::fprintf(stderr, " %.2f s\n", took.count());
    file_shown_ = false;
}

}  // namespace dbfmt_cli
