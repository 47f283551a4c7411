// A host that binds dbfmt.dll as existing Windows hosts do: LoadLibrary,
// the seven entry points by number, and calls through function pointers
// declared with the conventions a Microsoft-built host uses for members
// (__thiscall for the fixed-argument ones and the destructor, __cdecl with
// the object first for AddRecord).  It writes the sample tables into FOLDER
// for the byte comparison with Linux, then checks the writers' open (error
// codes, sharing with other processes) and that the DLL unloads and loads
// again.
//   ordinal_host FOLDER        (dbfmt.dll beside the program)
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

#include "dbfmt.h"
#include "read_handle.h"
#include "sample_tables.h"

namespace {

// GCC calls __thiscall a members' convention; on these pointer types it is
// exactly what a host compiled with Microsoft's compiler passes.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
using ConstructFn = DbFormatter*(__thiscall*)(void* storage);
using DestroyFn = void(__thiscall*)(DbFormatter* self);
using AddFieldFn = std::int32_t(__thiscall*)(DbFormatter* self, char type, const char* name);
using AddRecordFn = std::int32_t(__cdecl*)(DbFormatter* self, int type, ...);
using WriteFn = std::int32_t(__thiscall*)(DbFormatter* self, const char* path);
#pragma GCC diagnostic pop

struct EntryPoints {
    ConstructFn construct;
    DestroyFn destroy;
    AddFieldFn add_field;
    AddRecordFn add_record;
    WriteFn write_dbase;
    WriteFn write_delimited;
    WriteFn write_columns;
};

int failures = 0;

void Fail(const std::string& what) {
    std::fprintf(stderr, "FAILED: %s\n", what.c_str());
    ++failures;
}

template <class Fn>
bool Bind(HMODULE dll, int ordinal, Fn& fn) {
    const FARPROC address = GetProcAddress(dll, MAKEINTRESOURCEA(ordinal));
    if (address == nullptr) {
        Fail("entry point " + std::to_string(ordinal) + " not exported");
        return false;
    }
    std::memcpy(&fn, &address, sizeof fn);
    return true;
}

bool BindAll(HMODULE dll, EntryPoints& e) {
    return Bind(dll, 100, e.construct) && Bind(dll, 101, e.destroy) && Bind(dll, 102, e.add_field) &&
           Bind(dll, 103, e.add_record) && Bind(dll, 104, e.write_dbase) &&
           Bind(dll, 105, e.write_delimited) && Bind(dll, 106, e.write_columns);
}

// The stack pointer around a call.  On 32-bit Windows a callee that pops
// more or fewer argument bytes than its convention says moves it; the
// caller's own code keeps it level, so any difference is the callee's.
struct StackMark {
    std::uintptr_t value = 0;
    __attribute__((always_inline)) void Take() {
#if defined(__i386__)
        asm volatile("movl %%esp, %0" : "=r"(value));
#endif
    }
};

// One DbFormatter in storage the host reserved, reached only through the
// entry points.  Every call is checked for a level stack.
class BoundTable {
public:
    explicit BoundTable(const EntryPoints& entry) : entry_(entry) {
        std::memset(storage_, 0xA5, sizeof storage_);  // no member may stay as the host left it
        self_ = Watch(entry_.construct, static_cast<void*>(storage_));
    }
    ~BoundTable() { Watch(entry_.destroy, self_); }
    BoundTable(const BoundTable&) = delete;
    BoundTable& operator=(const BoundTable&) = delete;

    std::int32_t AddField(char type, const char* name) { return Watch(entry_.add_field, self_, type, name); }
    template <class... Values>
    std::int32_t AddRecord(int type, Values... values) {
        return Watch(entry_.add_record, self_, type, values...);
    }
    std::int32_t WriteDbase(const char* path) { return Watch(entry_.write_dbase, self_, path); }
    std::int32_t WriteDelimited(const char* path) { return Watch(entry_.write_delimited, self_, path); }
    std::int32_t WriteColumns(const char* path) { return Watch(entry_.write_columns, self_, path); }

    const DbFormatter* self() const { return self_; }
    const void* storage() const { return storage_; }
    bool stack_kept() const { return stack_kept_; }

private:
    // The marks and the call through the pointer sit in one function, so
    // that no frame of the host's own lies between them.
    template <class Fn, class... Args>
    auto Watch(Fn fn, Args... args) -> decltype(fn(args...)) {
        StackMark before;
        StackMark after;
        before.Take();
        if constexpr (std::is_void<decltype(fn(args...))>::value) {
            fn(args...);
            after.Take();
            Compare(before, after);
        } else {
            const auto result = fn(args...);
            after.Take();
            Compare(before, after);
            return result;
        }
    }
    void Compare(const StackMark& before, const StackMark& after) {
        if (before.value != after.value) stack_kept_ = false;
    }

    const EntryPoints& entry_;
    alignas(DbFormatter) unsigned char storage_[sizeof(DbFormatter)];
    DbFormatter* self_ = nullptr;
    bool stack_kept_ = true;
};

void CheckFreshObject(const BoundTable& table) {
    if (table.self() != table.storage()) {
        Fail("the constructor did not return the storage's address");
        return;
    }
    const DbFormatter& t = *table.self();
    bool zero = t.fieldCount == 0 && t.recordCount == 0 && t.firstRecord == nullptr;
    for (int i = 0; i < DBFMT_MAX_FIELDS; ++i)
        zero = zero && t.fieldWidths[i] == 0 && t.fieldDecimals[i] == 0;
    if (!zero) Fail("the constructor left members unset");
}

// The host reads the members at the offsets dbfmt.h pins.
void CheckRoadFigures(const DbFormatter& t) {
    const bool right = t.fieldCount == 3 && t.recordCount == 2 && t.fieldWidths[0] == 4 &&
                       t.fieldWidths[1] == 5 && t.fieldWidths[2] == 8 && t.fieldDecimals[1] == 2 &&
                       t.firstRecord != nullptr && t.currentRecord == t.firstRecord->next &&
                       std::strcmp(t.firstRecord->text, "Bolt\n1.5\n20261230\n") == 0;
    if (!right) Fail("the road table's members are not where dbfmt.h puts them");
}

void WriteSamples(const EntryPoints& entry, const std::string& folder) {
    BoundTable road(entry);
    BoundTable six_types(entry);
    CheckFreshObject(road);
    if (!sample::WriteSampleTables(road, six_types, folder)) Fail("writing the sample tables");
    CheckRoadFigures(*road.self());
    if (!road.stack_kept() || !six_types.stack_kept()) Fail("an entry point left the stack pointer moved");
}

using Writer = std::int32_t (BoundTable::*)(const char*);
struct NamedWriter {
    const char* name;
    Writer write;
};
const NamedWriter kWriters[] = {
    {"WriteDbase", &BoundTable::WriteDbase},
    {"WriteDelimited", &BoundTable::WriteDelimited},
    {"WriteColumns", &BoundTable::WriteColumns},
};

void ExpectResult(const std::string& what, std::int32_t result, DWORD expected) {
    if (result != static_cast<std::int32_t>(expected)) {
        Fail(what + ": result " + std::to_string(result) + ", expected " + std::to_string(expected));
    }
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool IsDirectory(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// What Windows itself answers when a file is created over a directory.
DWORD CreateOverDirectoryError(const std::string& path) {
    const HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    const DWORD error = GetLastError();
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    return h == INVALID_HANDLE_VALUE ? error : ERROR_SUCCESS;
}

// A failed open returns GetLastError's code and creates nothing.
void CheckOpenErrors(const EntryPoints& entry, const std::string& folder) {
    BoundTable table(entry);
    table.AddField('C', "NAME");

    const std::string missing = folder + "no-such-folder\\file.out";
    const std::string directory = folder + "a-folder";
    CreateDirectoryA(directory.c_str(), nullptr);
    const DWORD over_directory = CreateOverDirectoryError(directory);
    if (over_directory == ERROR_SUCCESS) Fail("Windows let a file be created over a folder");

    for (const NamedWriter& w : kWriters) {
        ExpectResult(std::string(w.name) + " into a missing folder", (table.*w.write)(missing.c_str()),
                     ERROR_PATH_NOT_FOUND);
        if (Exists(missing)) Fail(std::string(w.name) + " created a file in a missing folder");
        ExpectResult(std::string(w.name) + " over a folder", (table.*w.write)(directory.c_str()),
                     over_directory);
        if (!IsDirectory(directory)) Fail(std::string(w.name) + " replaced a folder");
    }
    if (!table.stack_kept()) Fail("a failed write left the stack pointer moved");
}

std::string ReadFileAt(const std::string& path) {
    const HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::string();
    std::string content = ReadThroughHandle(h);
    CloseHandle(h);
    return content;
}

bool WriteFileAt(const std::string& path, const std::string& content) {
    const HANDLE h =
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool done = WriteFile(h, content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
                      written == content.size();
    return CloseHandle(h) && done;
}

// Another process holding a file open: this program started again as
//   ordinal_host --hold PATH ACCESS SHARE
// It opens PATH and answers on its output: "R", or "E" and the open's
// error code.  Then it waits for a byte on its input, sends what it reads
// through its handle and ends.
int HoldFile(const char* path, DWORD access, DWORD share) {
    const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    const HANDLE h = CreateFileA(path, access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD moved = 0;
    if (h == INVALID_HANDLE_VALUE) {
        const std::string answer = "E" + std::to_string(GetLastError());
        WriteFile(out, answer.data(), static_cast<DWORD>(answer.size()), &moved, nullptr);
        return 1;
    }
    WriteFile(out, "R", 1, &moved, nullptr);
    char go = 0;
    ReadFile(in, &go, 1, &moved, nullptr);
    const std::string content = (access & GENERIC_READ) != 0 ? ReadThroughHandle(h) : std::string();
    WriteFile(out, content.data(), static_cast<DWORD>(content.size()), &moved, nullptr);
    CloseHandle(h);
    return 0;
}

// The parent's side of a holder process, talking to it through two pipes.
class HolderProcess {
public:
    HolderProcess(const std::string& path, DWORD access, DWORD share) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE child_in = nullptr;
        HANDLE child_out = nullptr;
        if (!CreatePipe(&child_in, &to_child_, &inherit, 0)) return;
        if (!CreatePipe(&from_child_, &child_out, &inherit, 0)) return;
        SetHandleInformation(to_child_, HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(from_child_, HANDLE_FLAG_INHERIT, 0);

        char program[MAX_PATH];
        GetModuleFileNameA(nullptr, program, sizeof program);
        std::string command = "\"" + std::string(program) + "\" --hold \"" + path + "\" " +
                              std::to_string(access) + " " + std::to_string(share);
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = child_in;
        startup.hStdOutput = child_out;
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        PROCESS_INFORMATION info{};
        const BOOL started = CreateProcessA(program, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                            &startup, &info);
        CloseHandle(child_in);
        CloseHandle(child_out);
        if (!started) {
            problem_ = "CreateProcess failed with error " + std::to_string(GetLastError());
            return;
        }
        CloseHandle(info.hThread);
        process_ = info.hProcess;
        char answer[16] = {};
        DWORD got = 0;
        ready_ = ReadFile(from_child_, answer, 1, &got, nullptr) && got == 1 && answer[0] == 'R';
        if (!ready_) {
            ReadFile(from_child_, answer + 1, sizeof answer - 2, &got, nullptr);
            problem_ = answer[0] == 'E' ? "its open failed with error " + std::string(answer + 1)
                                        : "it gave no answer";
        }
    }
    ~HolderProcess() {
        Finish();
        if (to_child_ != nullptr) CloseHandle(to_child_);
        if (from_child_ != nullptr) CloseHandle(from_child_);
    }
    HolderProcess(const HolderProcess&) = delete;
    HolderProcess& operator=(const HolderProcess&) = delete;

    bool ready() const { return ready_; }
    const std::string& problem() const { return problem_; }

    // Lets the holder read and end; returns what it read.
    std::string Finish() {
        std::string content;
        if (process_ == nullptr) return content;
        DWORD moved = 0;
        WriteFile(to_child_, "G", 1, &moved, nullptr);
        char block[4096];
        while (ReadFile(from_child_, block, sizeof block, &moved, nullptr) && moved > 0)
            content.append(block, moved);
        WaitForSingleObject(process_, INFINITE);
        CloseHandle(process_);
        process_ = nullptr;
        return content;
    }

private:
    HANDLE to_child_ = nullptr;
    HANDLE from_child_ = nullptr;
    HANDLE process_ = nullptr;
    bool ready_ = false;
    std::string problem_;
};

// The writers deny no one: a file that another process holds open for
// reading or writing (sharing both) is written all the same, and a reader
// reads the new content through the handle it held.  A holder that denies
// writing makes the open fail with its code, and the file stays as it was.
void CheckSharing(const EntryPoints& entry, const std::string& folder) {
    struct Holder {
        const char* what;
        DWORD access;
        DWORD share;
        DWORD expected;
    };
    const Holder holders[] = {
        {"held open for reading", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, ERROR_SUCCESS},
        {"held open for writing", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, ERROR_SUCCESS},
        {"held open, writing denied", GENERIC_READ, FILE_SHARE_READ, ERROR_SHARING_VIOLATION},
    };
    BoundTable table(entry);
    table.AddField('C', "NAME");
    table.AddRecord('C', "held");
    const std::string path = folder + "held.out";
    const std::string old_content = "old content";

    for (const Holder& holder : holders) {
        for (const NamedWriter& w : kWriters) {
            const std::string what = std::string(w.name) + ", file " + holder.what + " by another process";
            if (!WriteFileAt(path, old_content)) {
                Fail(what + ": cannot set the file up, error " + std::to_string(GetLastError()));
                continue;
            }
            HolderProcess other(path, holder.access, holder.share);
            if (!other.ready()) {
                Fail(what + ": the holder is not ready: " + other.problem());
                continue;
            }
            ExpectResult(what, (table.*w.write)(path.c_str()), holder.expected);
            const std::string held_view = other.Finish();
            const std::string now = ReadFileAt(path);
            if (holder.expected == ERROR_SUCCESS) {
                if (now == old_content || now.empty()) Fail(what + ": the file was not rewritten");
                if (holder.access == GENERIC_READ && held_view != now)
                    Fail(what + ": the holder reads other bytes");
            } else if (now != old_content) {
                Fail(what + ": the file changed");
            }
        }
    }
}

// The road table filled and written as comma-separated text on a thread of
// its own, started while the DLL is loaded, so that the DLL sees the
// thread's start and end.
struct ThreadJob {
    const EntryPoints* entry;
    std::string path;
    bool done;
};

DWORD WINAPI RunThreadJob(LPVOID parameter) {
    ThreadJob& job = *static_cast<ThreadJob*>(parameter);
    BoundTable table(*job.entry);
    job.done =
        sample::FillRoad(table) && sample::Expect("WriteDelimited", table.WriteDelimited(job.path.c_str()));
    return 0;
}

// Unloading runs the entry routine's process detach; loading the DLL anew
// must give a library that works as before, on any thread.
void CheckReload(const std::string& folder) {
    if (GetModuleHandleA("dbfmt.dll") != nullptr) Fail("FreeLibrary left dbfmt.dll loaded");
    const HMODULE dll = LoadLibraryA("dbfmt.dll");
    if (dll == nullptr) {
        Fail("LoadLibrary after FreeLibrary: error " + std::to_string(GetLastError()));
        return;
    }
    EntryPoints entry{};
    if (BindAll(dll, entry)) {
        ThreadJob job{&entry, folder + "reloaded.csv", false};
        const HANDLE thread = CreateThread(nullptr, 0, RunThreadJob, &job, 0, nullptr);
        if (thread == nullptr) {
            Fail("CreateThread: error " + std::to_string(GetLastError()));
        } else {
            WaitForSingleObject(thread, INFINITE);
            CloseHandle(thread);
            if (!job.done) Fail("the road table on a thread of the reloaded DLL");
            if (ReadFileAt(job.path) != ReadFileAt(folder + "road.csv"))
                Fail("the reloaded DLL wrote another road.csv");
        }
    }
    if (!FreeLibrary(dll)) Fail("FreeLibrary of the reloaded DLL: error " + std::to_string(GetLastError()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--hold") == 0) {
        return HoldFile(argv[2], std::strtoul(argv[3], nullptr, 10), std::strtoul(argv[4], nullptr, 10));
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "\\";
    CreateDirectoryA(argv[1], nullptr);

    const HMODULE dll = LoadLibraryA("dbfmt.dll");
    if (dll == nullptr) {
        std::fprintf(stderr, "FAILED: LoadLibrary dbfmt.dll: error %lu\n", GetLastError());
        return 1;
    }
    EntryPoints entry{};
    if (BindAll(dll, entry)) {
        if (GetProcAddress(dll, "_ZN11DbFormatter8AddFieldEcPKc") != nullptr)
            Fail("an entry point has a name");
        WriteSamples(entry, folder);
        CheckOpenErrors(entry, folder);
        CheckSharing(entry, folder);
    }
    if (!FreeLibrary(dll)) Fail("FreeLibrary: error " + std::to_string(GetLastError()));
    CheckReload(folder);
    if (failures == 0)
        std::printf("ordinal host (%d-bit): all checks passed\n", static_cast<int>(8 * sizeof(void*)));
    return failures == 0 ? 0 : 1;
}
