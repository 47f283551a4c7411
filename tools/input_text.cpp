/*
 * Loads a whole file, or standard input for the path "-", into one string and reports progress on
 * the way. ReadInput opens the source and refuses directories, and ReadAll reads until the end.
 * Standard input is left open; a file opened here is closed on every path.
 */
#include "input_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dbfmt_cli {

namespace {

constexpr std::size_t kChunk = 1 << 20;

bool ReadAll(int fd, std::string& text, std::uint64_t total, Progress& progress) {
    progress.Begin("reading", total);
    std::size_t used = 0;
    for (;;) {
        // Makes room for a full chunk after the bytes used so far. A short read, common with
        // pipes, only moves used by what arrived, and the last resize cuts off the rest.
        text.resize(used + kChunk);
        const ssize_t got = ::read(fd, &text[used], kChunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        used += static_cast<std::size_t>(got);
        progress.Update(used);
    }
    text.resize(used);
    return true;
}

}  // namespace

bool ReadInput(const std::string& path, InputText& input, std::string& error, Progress& progress) {
    const bool standard_input = path == "-";
    input.name = standard_input ? "standard input" : path;
    const int fd = standard_input ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        error = "cannot read " + input.name + ": it is a directory";
        if (!standard_input) ::close(fd);
        return false;
    }
    // Only a regular file has a known size; otherwise, or when fstat failed and info is still
    // zero, the total is 0. It serves progress alone and does not limit the reading.
    const std::uint64_t total = S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0;
    const bool ok = ReadAll(fd, input.text, total, progress);
    // Saved first, because close may change errno.
    const int read_errno = errno;
    if (!standard_input) ::close(fd);
    if (!ok) error = "cannot read " + input.name + ": " + std::strerror(read_errno);
    return ok;
}

}  // namespace dbfmt_cli
