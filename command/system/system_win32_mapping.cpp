// MappableFile and FileMapping of system.h on Windows: the input mapped
// copy-on-write (PAGE_WRITECOPY, FILE_MAP_COPY), standard input spooled to
// a temporary file that the system deletes when its handle closes.  The
// pages a reader has passed are not given back: Release does nothing, for
// a view is unmapped only whole.  The pages read stay clean copies of the
// file's, which the system takes back from the working set when memory is
// short; those written to (a cell ended in place) are the process's own.
#include <windows.h>

#include <cstdint>
#include <limits>
#include <string>

#include "system/system.h"
#include "system/system_win32.h"

namespace dbfmt_cli {
namespace sys {

using win32::LastError;
using win32::Narrow;
using win32::Wide;

namespace {

HANDLE HandleOf(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);  // NOLINT(performance-no-int-to-ptr)
}

OVERLAPPED At(std::uint64_t offset) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return at;
}

}  // namespace

FileMapping::~FileMapping() {
    if (data_ != nullptr) UnmapViewOfFile(data_);
    if (handle_ != -1) CloseHandle(HandleOf(handle_));
}

void FileMapping::Release(std::size_t end) const { (void)end; }

MappableFile::~MappableFile() {
    if (handle_ != -1) CloseHandle(HandleOf(handle_));
}

int MappableFile::Adopt(const InputFile& input) {
    const HANDLE process = GetCurrentProcess();
    HANDLE own = nullptr;
    if (!DuplicateHandle(process, HandleOf(input.handle_), process, &own, 0, FALSE, DUPLICATE_SAME_ACCESS))
        return LastError();
    LARGE_INTEGER size{};
    if (GetFileType(own) != FILE_TYPE_DISK || !GetFileSizeEx(own, &size)) {
        CloseHandle(own);
        return ERROR_NOT_SUPPORTED;
    }
    handle_ = reinterpret_cast<std::intptr_t>(own);
    size_ = static_cast<std::uint64_t>(size.QuadPart);
    return 0;
}

int MappableFile::CreateUnnamed() {
    wchar_t folder[MAX_PATH + 2];
    const DWORD length = GetTempPathW(MAX_PATH + 2, folder);
    if (length == 0 || length > MAX_PATH + 1) return LastError();
    const std::string prefix = Narrow(folder, static_cast<int>(length)) + "dbfmt-input-" +
                               std::to_string(static_cast<unsigned long>(GetCurrentProcessId())) + "-";
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = prefix + std::to_string(counter++) + ".tmp";
        const HANDLE file =
            CreateFileW(Wide(name).c_str(), GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                        FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            handle_ = reinterpret_cast<std::intptr_t>(file);
            size_ = 0;
            return 0;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return static_cast<int>(error);
    }
    return ERROR_FILE_EXISTS;
}

int MappableFile::Append(const char* data, std::size_t size) {
    while (size > 0) {
        const DWORD wanted = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
        OVERLAPPED at = At(size_);
        DWORD written = 0;
        if (!WriteFile(HandleOf(handle_), data, wanted, &written, &at)) return LastError();
        if (written == 0) return ERROR_WRITE_FAULT;
        data += written;
        size -= written;
        size_ += written;
    }
    return 0;
}

int MappableFile::ReadAt(std::uint64_t offset, char* buffer, std::size_t size, std::size_t& got) const {
    const DWORD wanted = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    OVERLAPPED at = At(offset);
    DWORD read = 0;
    got = 0;
    if (!ReadFile(HandleOf(handle_), buffer, wanted, &read, &at))
        return GetLastError() == ERROR_HANDLE_EOF ? 0 : LastError();
    got = read;
    return 0;
}

int MappableFile::Map(FileMapping& mapping) const {
    if (handle_ == -1 || size_ == 0) return ERROR_INVALID_PARAMETER;
    if (size_ > std::numeric_limits<std::size_t>::max() / 2) return ERROR_NOT_ENOUGH_MEMORY;
    const HANDLE object = CreateFileMappingW(HandleOf(handle_), nullptr, PAGE_WRITECOPY, 0, 0, nullptr);
    if (object == nullptr) return LastError();
    void* data = MapViewOfFile(object, FILE_MAP_COPY, 0, 0, static_cast<SIZE_T>(size_));
    if (data == nullptr) {
        const int error = LastError();
        CloseHandle(object);
        return error;
    }
    if (mapping.data_ != nullptr) UnmapViewOfFile(mapping.data_);
    if (mapping.handle_ != -1) CloseHandle(HandleOf(mapping.handle_));
    mapping.data_ = static_cast<char*>(data);
    mapping.size_ = static_cast<std::size_t>(size_);
    mapping.handle_ = reinterpret_cast<std::intptr_t>(object);
    return 0;
}

}  // namespace sys
}  // namespace dbfmt_cli
