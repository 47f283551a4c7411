// The operating system interface of system.h on Windows.
//
// Paths arrive in the process's active code page, the one that the C
// run-time's argv and the library's const char* opens use too: UTF-8 with
// dbfmt.exe's manifest (Windows 10 1903 and later), the legacy code page
// before.  They are turned into UTF-16 here and every call is a "W" call.
//
// The standard streams, the console and interrupts are in
// system_win32_console.cpp.

#include <windows.h>
// system.h has a ReplaceFile of its own.
#undef ReplaceFile

#include <vector>

#include "system/system.h"
#include "system/system_win32.h"

namespace dbfmt_cli {
namespace sys {

namespace win32 {

int LastError() {
    const DWORD code = GetLastError();
    return code != ERROR_SUCCESS ? static_cast<int>(code) : static_cast<int>(ERROR_GEN_FAILURE);
}

std::wstring Wide(const std::string& text) {
    if (text.empty()) return std::wstring();
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
    return wide;
}

std::string Narrow(const wchar_t* text, int length) {
    if (length <= 0) return std::string();
    const int size = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, length, &narrow[0], size, nullptr, nullptr);
    return narrow;
}

int WriteAll(HANDLE file, const char* data, std::size_t size) {
    while (size > 0) {
        const DWORD part = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(file, data, part, &written, nullptr)) return LastError();
        if (written == 0) return ERROR_WRITE_FAULT;
        data += written;
        size -= written;
    }
    return 0;
}

int CopyInto(const std::string& from, HANDLE out) {
    InputFile input;
    if (const int error = input.Open(from)) return error;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        std::size_t got = 0;
        if (const int error = input.Read(buffer.data(), buffer.size(), got)) return error;
        if (got == 0) return 0;
        if (const int error = WriteAll(out, buffer.data(), got)) return error;
    }
}

}  // namespace win32

using namespace win32;

namespace {

// Not in every SDK's winerror.h.
constexpr int kDiskQuotaExceeded = 1295;

std::string FolderOf(const std::string& path) {
    const std::size_t separator = path.find_last_of("/\\");
    if (separator == std::string::npos) {
        // "C:name" is name in the current folder of drive C.
        return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) + "." : ".";
    }
    if (separator == 0 || (separator == 2 && path[1] == ':')) return path.substr(0, separator + 1);
    return path.substr(0, separator);
}

std::string NameOf(const std::string& path) {
    const std::size_t separator = path.find_last_of("/\\:");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

// Names differ on Windows only when they differ beyond their letters' case.
std::string FoldCase(const std::string& name) {
    std::wstring wide = Wide(name);
    if (!wide.empty())
        LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, wide.c_str(), static_cast<int>(wide.size()), &wide[0],
                     static_cast<int>(wide.size()));
    return Narrow(wide.c_str(), static_cast<int>(wide.size()));
}

// Opens an existing file or folder to read its attributes, following links.
HANDLE OpenForAttributes(const std::string& path) {
    return CreateFileW(Wide(path).c_str(), FILE_READ_ATTRIBUTES,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool IsMissing(DWORD code) { return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND; }

// Creates a file that did not exist, under prefix plus a number.
int CreateExclusive(const std::string& prefix, std::string& created) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = prefix + ".dbfmt-" + std::to_string(GetCurrentProcessId()) + "-" +
                                      std::to_string(counter++) + ".tmp";
        if (!RegisterForRemoval(candidate)) return ERROR_TOO_MANY_OPEN_FILES;
        const HANDLE file =
            CreateFileW(Wide(candidate).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            created = candidate;
            return 0;
        }
        const int error = LastError();
        UnregisterForRemoval(candidate);
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return error;
    }
    return ERROR_FILE_EXISTS;
}

}  // namespace

std::string ErrorText(int code) {
    StopIfInterrupted();  // the error of a run that an interrupt ends
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0 || text == nullptr)
        return "system error " + std::to_string(static_cast<unsigned long>(code));
    // The system's texts end with a line break, which a message line cannot hold.
    DWORD kept = length;
    while (kept > 0 && (text[kept - 1] == L'\r' || text[kept - 1] == L'\n' || text[kept - 1] == L' ')) --kept;
    std::string words = Narrow(text, static_cast<int>(kept));
    LocalFree(text);
    return words;
}

bool IsNotFound(int code) { return IsMissing(static_cast<DWORD>(code)); }

bool IsDiskFull(int code) {
    return code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL || code == kDiskQuotaExceeded;
}

// ---- Input

InputFile::~InputFile() {
    if (owned_) CloseHandle(reinterpret_cast<HANDLE>(handle_));  // NOLINT(performance-no-int-to-ptr)
}

namespace {

void Describe(HANDLE handle, bool& directory, std::uint64_t& size) {
    BY_HANDLE_FILE_INFORMATION info{};
    directory = false;
    size = 0;
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info)) return;
    directory = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (!directory) size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
}

}  // namespace

int InputFile::Open(const std::string& path) {
    // Backup semantics let a folder open too, so that it is named as one.
    const HANDLE file =
        CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return LastError();
    handle_ = reinterpret_cast<std::intptr_t>(file);
    owned_ = true;
    Describe(file, directory_, size_);
    return 0;
}

void InputFile::UseStandardInput() {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    handle_ = reinterpret_cast<std::intptr_t>(input);
    owned_ = false;
    Describe(input, directory_, size_);
}

int InputFile::Read(char* buffer, std::size_t size, std::size_t& got) {
    const HANDLE file = reinterpret_cast<HANDLE>(handle_);  // NOLINT(performance-no-int-to-ptr)
    const DWORD wanted = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    DWORD read = 0;
    got = 0;
    if (file == nullptr || file == INVALID_HANDLE_VALUE) return 0;  // no standard input: empty
    if (!ReadFile(file, buffer, wanted, &read, nullptr)) {
        // The writer of a pipe closed its end: the input is complete.
        if (GetLastError() == ERROR_BROKEN_PIPE) return 0;
        return LastError();
    }
    got = read;
    return 0;
}

// ---- Reading a file at offsets

RandomAccessFile::~RandomAccessFile() {
    if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));  // NOLINT(performance-no-int-to-ptr)
}

int RandomAccessFile::Open(const std::string& path, bool& regular) {
    regular = false;
    // Backup semantics let a folder open too, so that it is told as none.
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

// ---- Paths and files

int Inspect(const std::string& path, PathInfo& info) {
    info = PathInfo{};
    const HANDLE file = OpenForAttributes(path);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        return IsMissing(code) ? 0 : LastError();
    }
    BY_HANDLE_FILE_INFORMATION status{};
    const bool disk = GetFileType(file) == FILE_TYPE_DISK;
    const bool known = GetFileInformationByHandle(file, &status) != 0;
    const int error = known || !disk ? 0 : LastError();
    CloseHandle(file);
    if (error != 0) return error;
    info.exists = true;
    info.directory = known && (status.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    info.regular = disk && known && !info.directory;
    return 0;
}

int Identify(const std::string& path, FileIdentity& identity) {
    identity = FileIdentity{};
    std::string target = path;
    HANDLE file = OpenForAttributes(path);
    if (file == INVALID_HANDLE_VALUE) {
        if (!IsMissing(GetLastError())) return LastError();
        if (const int error = ResolveLinks(path, target)) return error;
        file = OpenForAttributes(FolderOf(target));
        if (file == INVALID_HANDLE_VALUE) return LastError();
        identity.missing_name = FoldCase(NameOf(target));
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const int error = GetFileInformationByHandle(file, &info) ? 0 : LastError();
    CloseHandle(file);
    if (error != 0) return error;
    identity.device = info.dwVolumeSerialNumber;
    identity.file = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    return 0;
}

int IdentifyStandardInput(FileIdentity& identity) {
    identity = FileIdentity{};
    BY_HANDLE_FILE_INFORMATION info{};
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (GetFileType(input) != FILE_TYPE_DISK) return ERROR_INVALID_HANDLE;
    if (!GetFileInformationByHandle(input, &info)) return LastError();
    identity.device = info.dwVolumeSerialNumber;
    identity.file = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    return 0;
}

// ---- Names that differ in the case of their letters alone

namespace {

// The volume and index of the folder that holds path's entry, after
// links, and the entry's name folded as the system folds it.
bool FolderEntry(const std::string& path, FileIdentity& folder, std::string& folded_name) {
    std::string target;
    if (ResolveLinks(path, target) != 0) return false;
    const HANDLE file = OpenForAttributes(FolderOf(target));
    if (file == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(file, &info) != 0;
    CloseHandle(file);
    if (!known) return false;
    folder.device = info.dwVolumeSerialNumber;
    folder.file = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    folded_name = FoldCase(NameOf(target));
    return true;
}

}  // namespace

bool SameNameButCase(const std::string& a, const std::string& b) {
    FileIdentity first, second;
    std::string first_name, second_name;
    return FolderEntry(a, first, first_name) && FolderEntry(b, second, second_name) && first == second &&
           first_name == second_name;
}

int ResolveLinks(const std::string& path, std::string& target) {
    target = path;
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return IsMissing(GetLastError()) ? 0 : LastError();
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return 0;
    // A link whose end exists: the system names that end.  A link to
    // nothing stays as it is, written over as a file of its own.
    const HANDLE file = OpenForAttributes(path);
    if (file == INVALID_HANDLE_VALUE) return IsMissing(GetLastError()) ? 0 : LastError();
    std::vector<wchar_t> final_path(32768);
    const DWORD length =
        GetFinalPathNameByHandleW(file, final_path.data(), static_cast<DWORD>(final_path.size()),
                                  FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    const int error = length == 0 || length >= final_path.size() ? LastError() : 0;
    CloseHandle(file);
    if (error != 0) return error;
    std::wstring resolved(final_path.data(), length);
    // "\\?\C:\folder\file" is C:\folder\file; other forms stay whole.
    if (resolved.compare(0, 4, L"\\\\?\\") == 0 && resolved.size() > 6 && resolved[5] == L':')
        resolved.erase(0, 4);
    target = Narrow(resolved.c_str(), static_cast<int>(resolved.size()));
    return 0;
}

int CreateTemporaryBeside(const std::string& path, std::string& temporary) {
    const int error = CreateExclusive(path, temporary);
    // A name near the system's limit has no room for the suffix: a short
    // name of its own in the same folder does as well.
    if (error != ERROR_FILENAME_EXCED_RANGE && error != ERROR_INVALID_NAME) return error;
    return CreateExclusive(FolderOf(path) + "\\dbfmt-output", temporary);
}

int CreateTemporaryFile(std::string& temporary) {
    wchar_t folder[MAX_PATH + 2];
    const DWORD length = GetTempPathW(MAX_PATH + 2, folder);
    if (length == 0 || length > MAX_PATH + 1) return LastError();
    return CreateExclusive(Narrow(folder, static_cast<int>(length)) + "dbfmt-output", temporary);
}

const char* TemporaryFolderVariable() { return "TMP"; }

std::string TemporaryFolder() {
    wchar_t folder[MAX_PATH + 2];
    const DWORD length = GetTempPathW(MAX_PATH + 2, folder);
    if (length == 0 || length > MAX_PATH + 1)
        return "the folder for temporary files (" + std::string(TemporaryFolderVariable()) + ")";
    return Narrow(folder, static_cast<int>(length)) + " (" + std::string(TemporaryFolderVariable()) + ")";
}

int LinkFile(const std::string& existing, const std::string& new_name) {
    return CreateHardLinkW(Wide(new_name).c_str(), Wide(existing).c_str(), nullptr) ? 0 : LastError();
}

int ReplaceFile(const std::string& from, const std::string& to) {
    return MoveFileExW(Wide(from).c_str(), Wide(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? 0
               : LastError();
}

int RemoveFile(const std::string& path) { return DeleteFileW(Wide(path).c_str()) ? 0 : LastError(); }

// A new file gets the folder's inherited security, as a replaced one did.
int CopyModeAndOwner(const std::string&, const std::string&) { return 0; }

int OverwriteBytes(const std::string& path, std::uint64_t offset, const void* data, std::size_t size) {
    const HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return LastError();
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(offset);
    int error = SetFilePointerEx(file, position, nullptr, FILE_BEGIN) ? 0 : LastError();
    if (error == 0) error = WriteAll(file, static_cast<const char*>(data), size);
    if (!CloseHandle(file) && error == 0) error = LastError();
    return error;
}

int WriteWholeFile(const std::string& path, const std::string& text) {
    const HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return LastError();
    int error = WriteAll(file, text.data(), text.size());
    if (!CloseHandle(file) && error == 0) error = LastError();
    return error;
}

// Opened, not created anew, so that a device or a pipe takes it too; a
// disk file is cut to nothing first.
int CopyFileInto(const std::string& from, const std::string& to) {
    const HANDLE file = CreateFileW(Wide(to).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return LastError();
    int error = GetFileType(file) == FILE_TYPE_DISK && !SetEndOfFile(file) ? LastError() : 0;
    if (error == 0) error = CopyInto(from, file);
    if (!CloseHandle(file) && error == 0) error = LastError();
    return error;
}

}  // namespace sys
}  // namespace dbfmt_cli
