// RandomAccessFile of system.h on Windows: a file on disk read at offsets
// with positioned ReadFile calls, so that a reader takes only the bytes it
// needs.
#include <windows.h>

#include <cstdint>

#include "system/system.h"
#include "system/system_win32.h"

namespace dbfmt_cli {
namespace sys {

using win32::LastError;
using win32::Wide;

RandomAccessFile::~RandomAccessFile() {
    if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));  // NOLINT(performance-no-int-to-ptr)
}

int RandomAccessFile::Open(const std::string& path, bool& regular) {
    regular = false;
    // Backup semantics let a folder open too, so that it is judged none.
    const HANDLE file =
        CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_RANDOM_ACCESS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return LastError();
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        CloseHandle(file);
        return 0;
    }
    regular = true;
    handle_ = reinterpret_cast<std::intptr_t>(file);
    size_ = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    return 0;
}

int RandomAccessFile::ReadAt(std::uint64_t offset, char* buffer, std::size_t size, std::size_t& got) const {
    const HANDLE file = reinterpret_cast<HANDLE>(handle_);  // NOLINT(performance-no-int-to-ptr)
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    const DWORD wanted = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    DWORD read = 0;
    got = 0;
    if (!ReadFile(file, buffer, wanted, &read, &at))
        return GetLastError() == ERROR_HANDLE_EOF ? 0 : LastError();
    got = read;
    return 0;
}

}  // namespace sys
}  // namespace dbfmt_cli
