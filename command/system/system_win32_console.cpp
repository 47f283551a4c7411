// The operating system interface of system.h on Windows: the standard
// streams, the console and interrupts (system_win32.cpp has the files).
//
// An interrupt (Ctrl+C, Ctrl+Break, closing the console) runs the handler on
// a thread of its own while the main thread goes on.  The handler removes
// the registered files and ends the process with status 130.  A file that
// the library is still writing cannot be removed (the library's open does
// not share deletion); the handler waits until the library has closed it,
// and meanwhile holds the lock that the final renames take, so that no file
// is put in place once it started.

#include <fcntl.h>
#include <io.h>
#include <windows.h>
// system.h has a ReplaceFile of its own.
#undef ReplaceFile

#include <atomic>
#include <cstdio>
#include <new>
#include <utility>
#include <vector>

#include "system/system.h"
#include "system/system_win32.h"

namespace dbfmt_cli {
namespace sys {

using namespace win32;

namespace {

constexpr UINT kStatusOnInterrupt = 130;
// How long the handler waits for the library to close a file it writes.
constexpr DWORD kRemovalPatienceMs = 20000;
constexpr DWORD kRemovalRetryMs = 20;

// ---- The standard streams, set up before main runs.  Both are binary, so
// that data written to "-" and every message reach them as on POSIX, lines
// ended by LF alone.  Messages are bytes in the active code page, as the
// paths they quote; a console shows them in its own code page, so for the
// run it takes the active one and gets its own back at the end.
class StandardStreams {
public:
    StandardStreams() : saved_code_page_(GetConsoleOutputCP()) {
        _setmode(_fileno(stdout), _O_BINARY);
        _setmode(_fileno(stderr), _O_BINARY);
        if (saved_code_page_ != 0 && saved_code_page_ != GetACP())
            changed_code_page_ = SetConsoleOutputCP(GetACP()) != 0;
    }
    ~StandardStreams() { RestoreConsole(); }
    StandardStreams(const StandardStreams&) = delete;
    StandardStreams& operator=(const StandardStreams&) = delete;

    void RestoreConsole() {
        if (changed_code_page_) SetConsoleOutputCP(saved_code_page_);
        changed_code_page_ = false;
    }

private:
    UINT saved_code_page_;
    bool changed_code_page_ = false;
};

StandardStreams standard_streams;

// ---- The registry of files an interrupt removes, and the lock that holds
// interrupts off.  Both are critical sections: the handler is a thread.
struct Registry {
    Registry() {
        InitializeCriticalSection(&files_lock);
        InitializeCriticalSection(&interrupt_gate);
    }
    CRITICAL_SECTION files_lock;
    CRITICAL_SECTION interrupt_gate;
    std::vector<std::string> paths;
    std::vector<std::wstring> wide_paths;
};

// Set by the handler.  From then on the main thread stops for good where it
// would make a file, write to standard output or report a system error:
// the handler ends the process.
std::atomic<bool> interrupted{false};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// Takes each registered file with a handle that deletes it on close and
// lets no other open share it: the files go when the process ends, and
// none can be written again meanwhile (a name not created yet is created
// here, so that the main thread's exclusive create fails).  A file that the
// library or the size check holds open is taken once they closed it.
// True when every registered file is held.
bool HoldRegisteredFiles(std::vector<HANDLE>& held, std::vector<std::wstring>& taken) {
    Registry& registry = TheRegistry();
    bool all = true;
    EnterCriticalSection(&registry.files_lock);
    interrupted.store(true);
    for (const std::wstring& path : registry.wide_paths) {
        bool known = false;
        for (const std::wstring& done : taken) known = known || done == path;
        if (known) continue;
        const HANDLE file = CreateFileW(path.c_str(), DELETE, 0, nullptr, OPEN_ALWAYS,
                                        FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            held.push_back(file);
            taken.push_back(path);
        } else if (GetLastError() == ERROR_SHARING_VIOLATION) {
            all = false;
        } else {
            taken.push_back(path);  // its folder is gone, or never let it be made
        }
    }
    LeaveCriticalSection(&registry.files_lock);
    return all;
}

BOOL WINAPI OnConsoleEvent(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
    // Never left: once the handler runs, no rename starts.
    EnterCriticalSection(&TheRegistry().interrupt_gate);
    std::vector<HANDLE> held;
    std::vector<std::wstring> taken;
    for (DWORD waited = 0; !HoldRegisteredFiles(held, taken) && waited < kRemovalPatienceMs;
         waited += kRemovalRetryMs)
        Sleep(kRemovalRetryMs);
    standard_streams.RestoreConsole();
    // As _exit does on POSIX: no exit routine runs while the main thread
    // may be inside the run-time.  The held handles close, their files go.
    TerminateProcess(GetCurrentProcess(), kStatusOnInterrupt);
    return TRUE;
}

}  // namespace

void win32::StopIfInterrupted() {
    while (interrupted.load()) Sleep(INFINITE);
}

// ---- Standard streams

// A console, not a redirection.
bool StandardErrorIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

// Through the console's own calls, which every console follows, escape
// sequences or not.
void ClearTerminalLine() {
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO screen{};
    if (!GetConsoleScreenBufferInfo(error, &screen)) return;
    const COORD line_start = {0, screen.dwCursorPosition.Y};
    DWORD blanked = 0;
    FillConsoleOutputCharacterW(error, L' ', static_cast<DWORD>(screen.dwSize.X), line_start, &blanked);
    SetConsoleCursorPosition(error, line_start);
}

// Straight to the handle, after what the run-time holds for it.
int WriteStandardOutput(const char* data, std::size_t size) {
    StopIfInterrupted();
    std::fflush(stdout);
    return WriteAll(GetStdHandle(STD_OUTPUT_HANDLE), data, size);
}

// Windows names no descriptor by a path.
int OutputDescriptor(const std::string&) { return -1; }

int CopyFileToDescriptor(const std::string& from, int descriptor) {
    if (descriptor == 1) return CopyFileToStandardOutput(from);
    if (descriptor != 2) return ERROR_INVALID_HANDLE;
    StopIfInterrupted();
    std::fflush(stderr);
    return CopyInto(from, GetStdHandle(STD_ERROR_HANDLE));
}

int CopyFileToStandardOutput(const std::string& from) {
    StopIfInterrupted();
    std::fflush(stdout);
    return CopyInto(from, GetStdHandle(STD_OUTPUT_HANDLE));
}

// ---- Interrupts

void InstallInterruptHandlers() {
    TheRegistry();
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

bool RegisterForRemoval(const std::string& path) {
    Registry& registry = TheRegistry();
    std::wstring wide = Wide(path);
    bool registered = false;
    EnterCriticalSection(&registry.files_lock);
    // Checked under the lock that the handler sets it under: a file is
    // either registered before the handler looks, or never made.
    if (interrupted.load()) {
        LeaveCriticalSection(&registry.files_lock);
        StopIfInterrupted();
    }
    try {
        registry.paths.push_back(path);
        registry.wide_paths.push_back(std::move(wide));
        registered = true;
    } catch (const std::bad_alloc&) {
        if (registry.paths.size() > registry.wide_paths.size()) registry.paths.pop_back();
    }
    LeaveCriticalSection(&registry.files_lock);
    return registered;
}

void UnregisterForRemoval(const std::string& path) {
    Registry& registry = TheRegistry();
    EnterCriticalSection(&registry.files_lock);
    for (std::size_t i = registry.paths.size(); i-- > 0;) {
        if (registry.paths[i] != path) continue;
        registry.paths.erase(registry.paths.begin() + static_cast<long>(i));
        registry.wide_paths.erase(registry.wide_paths.begin() + static_cast<long>(i));
    }
    LeaveCriticalSection(&registry.files_lock);
}

void RemoveRegisteredFiles() {
    HoldInterrupts();
    Registry& registry = TheRegistry();
    EnterCriticalSection(&registry.files_lock);
    for (const std::wstring& path : registry.wide_paths) DeleteFileW(path.c_str());
    registry.paths.clear();
    registry.wide_paths.clear();
    LeaveCriticalSection(&registry.files_lock);
    ReleaseInterrupts();
}

void HoldInterrupts() { EnterCriticalSection(&TheRegistry().interrupt_gate); }

void ReleaseInterrupts() { LeaveCriticalSection(&TheRegistry().interrupt_gate); }

void StartThreadsWithoutInterrupts(const std::function<void()>& start) { start(); }

void AdviseLargePages(void*, std::size_t) {}

}  // namespace sys
}  // namespace dbfmt_cli
