// POSIX side of the platform layer: the local date and the output file.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform.h"

namespace dbfmt {
namespace platform {

bool Today(LocalDate& date) noexcept {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &local) == nullptr) return false;
    date.year = local.tm_year + 1900;
    date.month = local.tm_mon + 1;
    date.day = local.tm_mday;
    return true;
}

namespace {

int Descriptor(const OutputFile& file) noexcept { return static_cast<int>(file.handle); }

// Hands bytes to the kernel, resuming after partial writes and signals.
// The first failure is kept in the file and ends every later attempt.
void WriteAll(OutputFile& file, const char* bytes, std::size_t size) noexcept {
    if (file.keep != nullptr) {
        if (size > 0 && !Failed(file) && !file.keep(file.sink, bytes, size)) file.error = kNotKept;
        return;
    }
    while (size > 0 && !Failed(file)) {
        const ssize_t written = ::write(Descriptor(file), bytes, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            file.error = errno != 0 ? errno : EIO;
            return;
        }
        if (written == 0) {  // no progress and no reason: the device takes nothing
            file.error = ENOSPC;
            return;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

void Flush(OutputFile& file) noexcept {
    WriteAll(file, file.buffer, file.used);
    file.used = 0;
}

void Buffer(OutputFile& file, const char* bytes, std::size_t size) noexcept {
    if (size <= OutputFile::kBufferSize - file.used) {  // the usual case: it fits
        std::memcpy(file.buffer + file.used, bytes, size);
        file.used += size;
        return;
    }
    while (size > 0) {
        if (file.used == OutputFile::kBufferSize) Flush(file);
        // A block larger than the whole buffer goes straight to the kernel.
        if (file.used == 0 && size >= OutputFile::kBufferSize) {
            WriteAll(file, bytes, size);
            return;
        }
        std::size_t room = OutputFile::kBufferSize - file.used;
        std::size_t part = size < room ? size : room;
        std::memcpy(file.buffer + file.used, bytes, part);
        file.used += part;
        bytes += part;
        size -= part;
    }
}

// Text files carry CR LF line ends on every platform.
void BufferText(OutputFile& file, const char* bytes, std::size_t size) noexcept {
    while (size > 0) {
        const char* newline = static_cast<const char*>(std::memchr(bytes, '\n', size));
        if (newline == nullptr) {
            Buffer(file, bytes, size);
            return;
        }
        const std::size_t before = static_cast<std::size_t>(newline - bytes);
        Buffer(file, bytes, before);
        Buffer(file, "\r\n", 2);
        bytes += before + 1;
        size -= before + 1;
    }
}

}  // namespace

std::int32_t OpenFile(OutputFile& file, const char* path, FileMode mode) noexcept {
    int fd;
    do {
        fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    file.handle = fd;
    file.mode = mode;
    file.used = 0;
    file.error = 0;
    file.flush_lines = true;
    file.keep = nullptr;
    file.sink = nullptr;
    return 0;
}

void OpenInMemory(OutputFile& file, KeepBytes keep, void* sink) noexcept {
    file.handle = -1;
    file.mode = FileMode::kBinary;
    file.used = 0;
    file.error = 0;
    file.flush_lines = false;
    file.keep = keep;
    file.sink = sink;
}

void WriteBytes(OutputFile& file, const char* bytes, std::size_t size) noexcept {
    if (file.mode == FileMode::kText) {
        BufferText(file, bytes, size);
    } else {
        Buffer(file, bytes, size);
    }
}

void WritePlain(OutputFile& file, const char* bytes, std::size_t size) noexcept { Buffer(file, bytes, size); }

void WriteFill(OutputFile& file, char byte, std::size_t count) noexcept {
    while (count > 0) {
        if (file.used == OutputFile::kBufferSize) Flush(file);
        const std::size_t room = OutputFile::kBufferSize - file.used;
        const std::size_t part = count < room ? count : room;
        std::memset(file.buffer + file.used, byte, part);
        file.used += part;
        count -= part;
    }
}

void EndLine(OutputFile& file) noexcept {
    if (file.mode == FileMode::kText) {
        Buffer(file, "\r\n", 2);
    } else {
        Buffer(file, "\n", 1);
    }
    if (file.flush_lines) Flush(file);
}

std::int32_t CloseFile(OutputFile& file) noexcept {
    Flush(file);
    // A close that fails (an NFS server or a quota that refuses what was
    // written) is a failed write; EINTR is not retried, as the descriptor
    // is gone either way on Linux.
    if (file.keep == nullptr && ::close(Descriptor(file)) != 0 && !Failed(file) && errno != EINTR)
        file.error = errno;
    file.handle = -1;
    return file.error;
}

}  // namespace platform
}  // namespace dbfmt
