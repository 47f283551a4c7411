// A progress bar on standard error for inputs that take a while.  It is
// drawn only when standard error is a terminal, and only once the work has
// run for a moment, so quick runs and redirected output see nothing.
#ifndef DBFMT_TOOLS_PROGRESS_H
#define DBFMT_TOOLS_PROGRESS_H

#include <chrono>
#include <cstdint>

namespace dbfmt_cli {

class Progress {
public:
    Progress();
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

private:
    void Draw(std::uint64_t done);

    using Clock = std::chrono::steady_clock;
    bool terminal_;
    bool drawn_ = false;
    const char* label_ = "";
    std::uint64_t total_ = 0;
    Clock::time_point started_;
    Clock::time_point last_drawn_;
};

}  // namespace dbfmt_cli

#endif
