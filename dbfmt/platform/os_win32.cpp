// Windows side of the platform layer: the local date and the output file.
//
// The file is a C run-time stream opened with _fsopen, so that the sharing
// argument reaches CreateFile: other processes may go on reading and
// writing the file while it is written.  Text files use the run-time's text
// mode, which turns every '\n' into CR LF as the POSIX side does by hand;
// the dBASE file is opened in binary mode.  The stream writes through the
// buffer inside OutputFile rather than one the run-time would obtain.
#include <share.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform.h"

namespace dbfmt {
namespace platform {

bool Today(LocalDate& date) noexcept {
    const __time64_t now = _time64(nullptr);
    std::tm local{};
    if (now == -1 || _localtime64_s(&local, &now) != 0) return false;
    date.year = local.tm_year + 1900;
    date.month = local.tm_mon + 1;
    date.day = local.tm_mday;
    return true;
}

namespace {

// OutputFile keeps the stream in an integer member, the one that holds the
// descriptor on POSIX; the cast gives back the pointer stored by OpenFile.
std::FILE* Stream(const OutputFile& file) noexcept {
    return reinterpret_cast<std::FILE*>(file.handle);  // NOLINT(performance-no-int-to-ptr)
}

// The result of a failed open.  The run-time fails without asking Windows
// when all its streams are in use; the last error then says nothing, and a
// 0 would read as success.
std::int32_t OpenError(DWORD last_error) noexcept {
    if (last_error == ERROR_SUCCESS) last_error = ERROR_TOO_MANY_OPEN_FILES;
    return static_cast<std::int32_t>(last_error);
}

}  // namespace

std::int32_t OpenFile(OutputFile& file, const char* path, FileMode mode) noexcept {
    // Cleared first, so that a code left by some earlier call is never
    // taken for this open's.  "wt" rather than "w": a host that set _fmode
    // to binary still gets CR LF line ends.
    SetLastError(ERROR_SUCCESS);
    std::FILE* stream = _fsopen(path, mode == FileMode::kText ? "wt" : "wb", _SH_DENYNO);
    if (stream == nullptr) return OpenError(GetLastError());
    // Should the run-time refuse the buffer, the stream keeps its own.
    (void)std::setvbuf(stream, file.buffer, _IOFBF, OutputFile::kBufferSize);
    file.handle = reinterpret_cast<std::intptr_t>(stream);
    file.mode = mode;
    file.used = 0;
    file.error = 0;
    file.flush_lines = true;
    file.keep = nullptr;
    file.sink = nullptr;
    return 0;
}

void OpenInMemory(OutputFile& file, KeepBytes keep, void* sink) noexcept {
    file.handle = 0;
    file.mode = FileMode::kBinary;
    file.used = 0;
    file.error = 0;
    file.flush_lines = false;
    file.keep = keep;
    file.sink = sink;
}

namespace {

// The code of a stream call that failed: the last error of the Windows
// call beneath it (cleared before each stream call, so never an older
// one's), or, where the run-time failed without asking Windows, a code of
// its own that is never 0.
std::int32_t WriteError() noexcept {
    const DWORD last_error = GetLastError();
    if (last_error != ERROR_SUCCESS) return static_cast<std::int32_t>(last_error);
    return errno == ENOSPC ? ERROR_DISK_FULL : ERROR_WRITE_FAULT;
}

// Runs one stream call unless an earlier one failed, and keeps its failure.
template <class Call>
void Checked(OutputFile& file, Call call) noexcept {
    if (Failed(file)) return;
    SetLastError(ERROR_SUCCESS);
    if (!call(Stream(file))) file.error = WriteError();
}

// A file held in memory: its own buffer, handed to keep when full.
void KeepBuffered(OutputFile& file) noexcept {
    if (file.used > 0 && !Failed(file) && !file.keep(file.sink, file.buffer, file.used))
        file.error = kNotKept;
    file.used = 0;
}

void BufferInMemory(OutputFile& file, const char* bytes, std::size_t size) noexcept {
    while (size > 0 && !Failed(file)) {
        if (file.used == OutputFile::kBufferSize) KeepBuffered(file);
        const std::size_t room = OutputFile::kBufferSize - file.used;
        const std::size_t part = size < room ? size : room;
        std::memcpy(file.buffer + file.used, bytes, part);
        file.used += part;
        bytes += part;
        size -= part;
    }
}

void WriteChecked(OutputFile& file, const char* bytes, std::size_t size) noexcept {
    if (file.keep != nullptr) {
        BufferInMemory(file, bytes, size);
        return;
    }
    Checked(file, [&](std::FILE* stream) { return std::fwrite(bytes, 1, size, stream) == size; });
}

}  // namespace

void WriteBytes(OutputFile& file, const char* bytes, std::size_t size) noexcept {
    WriteChecked(file, bytes, size);
}

// The run-time's text mode looks for newlines in any case.
void WritePlain(OutputFile& file, const char* bytes, std::size_t size) noexcept {
    WriteChecked(file, bytes, size);
}

void WriteFill(OutputFile& file, char byte, std::size_t count) noexcept {
    char block[64];
    std::memset(block, byte, sizeof block);
    while (count > 0 && !Failed(file)) {
        const std::size_t part = count < sizeof block ? count : sizeof block;
        WriteChecked(file, block, part);
        count -= part;
    }
}

void EndLine(OutputFile& file) noexcept {
    if (file.keep != nullptr) {
        BufferInMemory(file, "\n", 1);
        return;
    }
    Checked(file, [](std::FILE* stream) { return std::fputc('\n', stream) != EOF; });
    if (file.flush_lines) Checked(file, [](std::FILE* stream) { return std::fflush(stream) == 0; });
}

std::int32_t CloseFile(OutputFile& file) noexcept {
    if (file.keep != nullptr) {
        KeepBuffered(file);
        return file.error;
    }
    // fclose flushes what the stream still buffers; it closes the file
    // whatever that flush gives.
    SetLastError(ERROR_SUCCESS);
    if (std::fclose(Stream(file)) != 0 && !Failed(file)) file.error = WriteError();
    file.handle = 0;
    return file.error;
}

}  // namespace platform
}  // namespace dbfmt
