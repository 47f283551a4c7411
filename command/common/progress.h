// A progress bar on standard error for inputs that take a while.  It is
// drawn only when standard error is a terminal, and only once the work has
// run for a moment, so quick runs and redirected output see nothing.
#ifndef DBFMT_COMMAND_COMMON_PROGRESS_H
#define DBFMT_COMMAND_COMMON_PROGRESS_H

#include <chrono>
#include <cstdint>
#include <string>

namespace dbfmt_cli {

// Rows between two progress reports.
constexpr unsigned kRowsPerReport = 256;

class Progress {
public:
    // shown false: nothing is drawn (--quiet).
    explicit Progress(bool shown = true);
    ~Progress() { Finish(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Starts a stage; total 0 when its size is not known (standard input).
    void Begin(const char* label, std::uint64_t total);
    // done: bytes of the stage's input handled so far.  Each call reads
    // the clock, so callers report every few hundred rows, not every row.
    void Update(std::uint64_t done);
    // Clears the bar, so that later messages start on a clean line.
    void Finish();
    // A line "writing NAMES ... 0.42 s" in a long run: the files' names
    // while they are written (together, in one pass), the time it took
    // once they are.
    void BeginWriting(const std::string& names);
    void EndWriting();

private:
    void Draw(std::uint64_t done);

    using Clock = std::chrono::steady_clock;
    bool terminal_;
    bool drawn_ = false;
    bool file_shown_ = false;
    Clock::time_point file_started_;
    const char* label_ = "";
    std::uint64_t total_ = 0;
    Clock::time_point started_;
    Clock::time_point last_drawn_;
};

}  // namespace dbfmt_cli

#endif
