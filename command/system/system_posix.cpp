// The operating system interface of system.h on POSIX systems.
#include "system/system_posix.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "system/system.h"

namespace dbfmt_cli {
namespace sys {

namespace {

int LastError() { return PosixLastError(); }

// ---- The registry of files an interrupt removes.  Fixed slots, each
// published by its state flag, so that the handler reads only what is
// complete.
constexpr int kSlots = 32;
constexpr std::size_t kPathRoom = PATH_MAX;
char registered_paths[kSlots][kPathRoom];
std::atomic<int> slot_state[kSlots];  // 0 free, 1 being filled, 2 registered

void RemoveSlots() {
    for (int i = 0; i < kSlots; ++i) {
        if (slot_state[i].load() == 2) ::unlink(registered_paths[i]);
    }
}

extern "C" void OnInterrupt(int signal_number) {
    RemoveSlots();
    ::_exit(128 + signal_number);
}

constexpr int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP};

// Taken by the first thread whose read faults: the threads that read the
// input's parts may fault at once, and one of them says so.
std::atomic_flag input_fault_taken = ATOMIC_FLAG_INIT;

// A mapped input that another program cuts short faults where its pages
// are gone (SIGBUS): the run ends as a bad input does, its temporary files
// removed, instead of with a crash that leaves them.  A thread that faults
// after the first waits for the first to end the process (a handler that
// returned would fault again).
extern "C" void OnInputFault(int) {
    if (input_fault_taken.test_and_set()) {
        for (;;) ::pause();
    }
    RemoveSlots();
    static const char kMessage[] =
        "dbfmt: the input file was cut short by another program while it was read; convert a copy of "
        "it\ndbfmt: no file was written\n";
    const ssize_t written = ::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    (void)written;
    ::_exit(1);
}

sigset_t InterruptSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal_number : kInterrupts) sigaddset(&set, signal_number);
    return set;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Creates a file that did not exist, under prefix plus a number.
int CreateExclusive(const std::string& prefix, std::string& created) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = prefix + ".dbfmt-" + std::to_string(static_cast<long>(::getpid())) +
                                      "-" + std::to_string(counter++) + ".tmp";
        if (!RegisterForRemoval(candidate)) return ENFILE;
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            created = candidate;
            return 0;
        }
        const int error = LastError();
        UnregisterForRemoval(candidate);
        if (error != EEXIST) return error;
    }
    return EEXIST;
}

int WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return written < 0 ? LastError() : EIO;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

int CopyInto(const std::string& from, int out) {
    InputFile input;
    if (const int error = input.Open(from)) return error;
    static char buffer[1 << 16];
    for (;;) {
        std::size_t got = 0;
        if (const int error = input.Read(buffer, sizeof buffer, got)) return error;
        if (got == 0) return 0;
        if (const int error = WriteAll(out, buffer, got)) return error;
    }
}

}  // namespace

std::string ErrorText(int code) { return std::strerror(code); }
bool IsNotFound(int code) { return code == ENOENT; }
bool IsDiskFull(int code) { return code == ENOSPC || code == EFBIG || code == EDQUOT; }

// ---- Input

InputFile::~InputFile() {
    if (owned_) ::close(static_cast<int>(handle_));
}

namespace {

// Whether an opened input is a folder, and its size where it is a regular
// file (0 for pipes and terminals, whose size is not known).
void DescribeOpened(int fd, bool& directory, std::uint64_t& size) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return;
    directory = S_ISDIR(info.st_mode);
    size = S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0;
}

}  // namespace

int InputFile::Open(const std::string& path) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return LastError();
    handle_ = fd;
    owned_ = true;
    DescribeOpened(fd, directory_, size_);
    return 0;
}

void InputFile::UseStandardInput() {
    handle_ = STDIN_FILENO;
    owned_ = false;
    DescribeOpened(STDIN_FILENO, directory_, size_);
}

int InputFile::Read(char* buffer, std::size_t size, std::size_t& got) {
    for (;;) {
        const ssize_t result = ::read(static_cast<int>(handle_), buffer, size);
        if (result < 0 && errno == EINTR) continue;
        if (result < 0) return LastError();
        got = static_cast<std::size_t>(result);
        return 0;
    }
}

// ---- Paths and files

int Inspect(const std::string& path, PathInfo& info) {
    info = PathInfo{};
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return errno == ENOENT ? 0 : LastError();
    info.exists = true;
    info.regular = S_ISREG(status.st_mode);
    info.directory = S_ISDIR(status.st_mode);
    return 0;
}

int Identify(const std::string& path, FileIdentity& identity) {
    identity = FileIdentity{};
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
        identity.device = static_cast<std::uint64_t>(status.st_dev);
        identity.file = static_cast<std::uint64_t>(status.st_ino);
        return 0;
    }
    if (errno != ENOENT) return LastError();
    std::string target;
    if (const int error = ResolveLinks(path, target)) return error;
    if (::stat(FolderOf(target).c_str(), &status) != 0) return LastError();
    identity.device = static_cast<std::uint64_t>(status.st_dev);
    identity.file = static_cast<std::uint64_t>(status.st_ino);
    identity.missing_name = NameOf(target);
    return 0;
}

int IdentifyStandardInput(FileIdentity& identity) {
    identity = FileIdentity{};
    struct stat status {};
    if (::fstat(STDIN_FILENO, &status) != 0) return LastError();
    if (!S_ISREG(status.st_mode)) return EINVAL;
    identity.device = static_cast<std::uint64_t>(status.st_dev);
    identity.file = static_cast<std::uint64_t>(status.st_ino);
    return 0;
}

// ---- Names that differ in the case of their letters alone

namespace {

std::string FoldedAscii(std::string name) {
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return name;
}

// The folder that holds path's entry, after links, and the entry's name
// with its ASCII letters small.
bool FolderEntry(const std::string& path, struct stat& folder, std::string& folded_name) {
    std::string target;
    if (ResolveLinks(path, target) != 0) return false;
    if (::stat(FolderOf(target).c_str(), &folder) != 0) return false;
    folded_name = FoldedAscii(NameOf(target));
    return true;
}

}  // namespace

bool SameNameButCase(const std::string& a, const std::string& b) {
    struct stat first {
    }, second{};
    std::string first_name, second_name;
    return FolderEntry(a, first, first_name) && FolderEntry(b, second, second_name) &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino && first_name == second_name;
}

int ResolveLinks(const std::string& path, std::string& target) {
    target = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat status {};
        if (::lstat(target.c_str(), &status) != 0) return errno == ENOENT ? 0 : LastError();
        if (!S_ISLNK(status.st_mode)) return 0;
        char buffer[PATH_MAX];
        const ssize_t length = ::readlink(target.c_str(), buffer, sizeof buffer);
        if (length < 0) return LastError();
        if (static_cast<std::size_t>(length) >= sizeof buffer) return ENAMETOOLONG;
        const std::string link(buffer, static_cast<std::size_t>(length));
        // A relative link is relative to the folder that holds it.
        target = link[0] == '/' ? link : FolderOf(target) + "/" + link;
    }
    return ELOOP;
}

int CreateTemporaryBeside(const std::string& path, std::string& temporary) {
    const int error = CreateExclusive(path, temporary);
    // A name near the system's limit has no room for the suffix: a short
    // name of its own in the same folder does as well.
    if (error != ENAMETOOLONG) return error;
    return CreateExclusive(FolderOf(path) + "/dbfmt-output", temporary);
}

namespace {

std::string TemporaryFolderPath() {
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && folder[0] != '\0' ? folder : "/tmp";
}

}  // namespace

int CreateTemporaryFile(std::string& temporary) {
    return CreateExclusive(TemporaryFolderPath() + "/dbfmt-output", temporary);
}

const char* TemporaryFolderVariable() { return "TMPDIR"; }

std::string TemporaryFolder() {
    return TemporaryFolderPath() + " (" + std::string(TemporaryFolderVariable()) + ")";
}

int LinkFile(const std::string& existing, const std::string& new_name) {
    return ::link(existing.c_str(), new_name.c_str()) == 0 ? 0 : LastError();
}

int ReplaceFile(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : LastError();
}

int RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0 ? 0 : LastError(); }

int CopyModeAndOwner(const std::string& from, const std::string& to) {
    struct stat old {};
    if (::stat(from.c_str(), &old) != 0) return LastError();
    struct stat now {};
    if (::stat(to.c_str(), &now) != 0) return LastError();
    // Another owner is for root (or a process with the right) to give;
    // without it the file stays the process's own, which is no error.
    bool same_owner = now.st_uid == old.st_uid && now.st_gid == old.st_gid;
    if (!same_owner) same_owner = ::chown(to.c_str(), old.st_uid, old.st_gid) == 0;
    const mode_t mode = old.st_mode & (same_owner ? 07777 : 0777);
    return ::chmod(to.c_str(), mode) == 0 ? 0 : LastError();
}

int OverwriteBytes(const std::string& path, std::uint64_t offset, const void* data, std::size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return LastError();
    const ssize_t written = ::pwrite(fd, data, size, static_cast<off_t>(offset));
    int error = written == static_cast<ssize_t>(size) ? 0 : (written < 0 ? LastError() : EIO);
    if (::close(fd) != 0 && error == 0) error = LastError();
    return error;
}

int WriteWholeFile(const std::string& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return LastError();
    int error = WriteAll(fd, text.data(), text.size());
    if (::close(fd) != 0 && error == 0) error = LastError();
    return error;
}

int CopyFileInto(const std::string& from, const std::string& to) {
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return LastError();
    int error = CopyInto(from, fd);
    if (::close(fd) != 0 && error == 0) error = LastError();
    return error;
}

namespace {

// The descriptor a path names by its spelling alone, or -1.
int DescriptorNamed(const std::string& path) {
    if (path == "/dev/stdin") return STDIN_FILENO;
    if (path == "/dev/stdout") return STDOUT_FILENO;
    if (path == "/dev/stderr") return STDERR_FILENO;
    const std::string own = "/proc/" + std::to_string(static_cast<long>(::getpid())) + "/fd/";
    for (const std::string& folder : {std::string("/dev/fd/"), std::string("/proc/self/fd/"),
                                      std::string("/proc/thread-self/fd/"), own}) {
        if (path.compare(0, folder.size(), folder) != 0) continue;
        const std::string number = path.substr(folder.size());
        if (number.empty() || number.size() > 9 ||
            number.find_first_not_of("0123456789") != std::string::npos)
            return -1;
        return std::atoi(number.c_str());
    }
    return -1;
}

}  // namespace

int OutputDescriptor(const std::string& path) {
    std::string step = path;
    for (int depth = 0; depth < 40; ++depth) {
        const int descriptor = DescriptorNamed(step);
        if (descriptor >= 0) return descriptor;
        struct stat status {};
        if (::lstat(step.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return -1;
        char buffer[PATH_MAX];
        const ssize_t length = ::readlink(step.c_str(), buffer, sizeof buffer);
        if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) return -1;
        const std::string link(buffer, static_cast<std::size_t>(length));
        step = link[0] == '/' ? link : FolderOf(step) + "/" + link;
    }
    return -1;
}

int CopyFileToDescriptor(const std::string& from, int descriptor) { return CopyInto(from, descriptor); }

// ---- Standard streams

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

void ClearTerminalLine() {
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
}

int WriteStandardOutput(const char* data, std::size_t size) { return WriteAll(STDOUT_FILENO, data, size); }

int CopyFileToStandardOutput(const std::string& from) { return CopyInto(from, STDOUT_FILENO); }

// ---- Interrupts

void InstallInterruptHandlers() {
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    action.sa_mask = InterruptSet();  // one handler at a time
    for (int signal_number : kInterrupts) ::sigaction(signal_number, &action, nullptr);
    struct sigaction fault {};
    fault.sa_handler = OnInputFault;
    fault.sa_mask = InterruptSet();
    ::sigaction(SIGBUS, &fault, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
    // A file size limit (ulimit -f) then fails the write with EFBIG, which
    // the writer reports and the run cleans up after, instead of ending
    // the process with a temporary file left behind.
    ::signal(SIGXFSZ, SIG_IGN);
}

bool RegisterForRemoval(const std::string& path) {
    if (path.size() >= kPathRoom) return false;
    for (int i = 0; i < kSlots; ++i) {
        int expected = 0;
        if (!slot_state[i].compare_exchange_strong(expected, 1)) continue;
        std::memcpy(registered_paths[i], path.c_str(), path.size() + 1);
        slot_state[i].store(2);
        return true;
    }
    return false;
}

void UnregisterForRemoval(const std::string& path) {
    for (int i = 0; i < kSlots; ++i) {
        if (slot_state[i].load() == 2 && path == registered_paths[i]) slot_state[i].store(0);
    }
}

void RemoveRegisteredFiles() {
    HoldInterrupts();
    RemoveSlots();
    for (int i = 0; i < kSlots; ++i) slot_state[i].store(0);
    ReleaseInterrupts();
}

void HoldInterrupts() {
    const sigset_t set = InterruptSet();
    ::sigprocmask(SIG_BLOCK, &set, nullptr);
}

void ReleaseInterrupts() {
    const sigset_t set = InterruptSet();
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

void StartThreadsWithoutInterrupts(const std::function<void()>& start) {
    const sigset_t set = InterruptSet();
    sigset_t kept;
    ::pthread_sigmask(SIG_BLOCK, &set, &kept);
    try {
        start();
    } catch (...) {
        ::pthread_sigmask(SIG_SETMASK, &kept, nullptr);
        throw;
    }
    ::pthread_sigmask(SIG_SETMASK, &kept, nullptr);
}

void AdviseLargePages(void* data, std::size_t size) {
#ifdef MADV_HUGEPAGE
    // The advice covers whole large pages inside the buffer; the edges keep
    // ordinary pages, whatever else shares them.
    constexpr std::uintptr_t kLargePage = 2u << 20;
    const std::uintptr_t begin =
        (reinterpret_cast<std::uintptr_t>(data) + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kLargePage - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}

}  // namespace sys
}  // namespace dbfmt_cli
