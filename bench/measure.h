// What the end-to-end programs measure with: a clock, the floors that the
// machine sets for writing a file, and the process's memory.
#ifndef DBFMT_BENCH_MEASURE_H
#define DBFMT_BENCH_MEASURE_H

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace measure {

inline double Now() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// The shortest of repeats runs of body(), in seconds.  The shortest run is
// the one least disturbed by whatever else the machine was doing.
template <class Body>
double Best(int repeats, Body body) {
    double best = 1e300;
    for (int r = 0; r < repeats; ++r) {
        const double seconds = body();
        if (seconds < best) best = seconds;
    }
    return best;
}

[[noreturn]] inline void Fail(const std::string& what) {
    std::fprintf(stderr, "dbfmt bench: %s\n", what.c_str());
    std::exit(1);
}

inline std::string ReadWhole(const std::string& path) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) Fail("cannot read " + path);
    std::string bytes;
    char block[1 << 16];
    std::size_t got;
    while ((got = std::fread(block, 1, sizeof block, in)) > 0) bytes.append(block, got);
    std::fclose(in);
    return bytes;
}

// The pieces in which a floor hands a file's bytes to the kernel.
struct Piece {
    std::size_t offset;
    std::size_t size;
};

// A text file's lines, each with its CR LF.
inline std::vector<Piece> Lines(const std::string& text) {
    std::vector<Piece> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        lines.push_back({start, end - start});
        start = end;
    }
    return lines;
}

// Seconds to create path and hand it bytes in the given pieces, one write()
// each, then close it: what the writers cannot beat, since they open,
// write the same bytes and close too.  The file is removed before the clock
// starts, as the writers' files are.
inline double WriteFloor(const std::string& path, const std::string& bytes,
                         const std::vector<Piece>& pieces) {
    ::unlink(path.c_str());
    const double start = Now();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) Fail("cannot create " + path);
    for (const Piece& p : pieces) {
        if (::write(fd, bytes.data() + p.offset, p.size) != static_cast<ssize_t>(p.size)) {
            Fail("short write to " + path);
        }
    }
    ::close(fd);
    return Now() - start;
}

// A field of /proc/self/status in bytes (VmRSS: now, VmHWM: the peak).
inline long StatusBytes(const char* field) {
    std::FILE* in = std::fopen("/proc/self/status", "r");
    if (in == nullptr) return -1;
    char line[256];
    long kib = -1;
    const std::size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, in) != nullptr) {
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            kib = std::strtol(line + length + 1, nullptr, 10);
            break;
        }
    }
    std::fclose(in);
    return kib < 0 ? -1 : kib * 1024;
}

// Bytes that the C heap has handed out and not taken back, chunk headers
// included: the table's own footprint, free of the page granularity of RSS.
inline long HeapInUse() { return static_cast<long>(mallinfo2().uordblks); }

}  // namespace measure

#endif  // DBFMT_BENCH_MEASURE_H
