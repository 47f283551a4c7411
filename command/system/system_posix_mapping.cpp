// MappableFile and FileMapping of system.h on POSIX systems: the input
// mapped private (copy-on-write) with mmap, and the pages a reader has
// passed given back with madvise.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "system/system.h"
#include "system/system_posix.h"

namespace dbfmt_cli {
namespace sys {

namespace {

int LastError() { return PosixLastError(); }

std::string TemporaryFolderPath() {
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && folder[0] != '\0' ? folder : "/tmp";
}

std::uintptr_t PageSize() {
    static const long size = ::sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<std::uintptr_t>(size) : 4096;
}

}  // namespace

FileMapping::~FileMapping() {
    if (data_ != nullptr) ::munmap(data_, size_);
}

void FileMapping::Release(std::size_t end) const {
#if defined(__linux__) && defined(MADV_DONTNEED)
    // On a private mapping Linux drops the pages' copies and the file's
    // pages from the resident set; a later read maps the file's bytes
    // again.  Elsewhere MADV_DONTNEED need not free anything: nothing is
    // asked.
    if (data_ == nullptr || end > size_) return;
    const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(data_);
    const std::uintptr_t until = (begin + end) & ~(PageSize() - 1);
    if (until > begin) ::madvise(data_, until - begin, MADV_DONTNEED);
#else
    (void)end;
#endif
}

MappableFile::~MappableFile() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

int MappableFile::Adopt(const InputFile& input) {
    int fd;
    do {
        fd = ::fcntl(static_cast<int>(input.handle_), F_DUPFD_CLOEXEC, 0);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return LastError();
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = S_ISREG(info.st_mode) ? LastError() : EINVAL;
        ::close(fd);
        return error;
    }
    handle_ = fd;
    size_ = static_cast<std::uint64_t>(info.st_size);
    return 0;
}

int MappableFile::CreateUnnamed() {
    const std::string folder = TemporaryFolderPath();
    int fd = -1;
#ifdef O_TMPFILE
    do {
        fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
#endif
    if (fd < 0) {
        // No O_TMPFILE (or a file system without it): a named file,
        // unlinked at once, so that nothing is left behind however the
        // process ends.
        std::string name = folder + "/dbfmt-input-XXXXXX";
        fd = ::mkstemp(&name[0]);
        if (fd < 0) return LastError();
        ::unlink(name.c_str());
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    handle_ = fd;
    size_ = 0;
    return 0;
}

int MappableFile::Append(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(static_cast<int>(handle_), data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return written < 0 ? LastError() : EIO;
        data += written;
        size -= static_cast<std::size_t>(written);
        size_ += static_cast<std::uint64_t>(written);
    }
    return 0;
}

int MappableFile::ReadAt(std::uint64_t offset, char* buffer, std::size_t size, std::size_t& got) const {
    return PosixReadAt(static_cast<int>(handle_), offset, buffer, size, got);
}

int MappableFile::Map(FileMapping& mapping) const {
    if (handle_ < 0 || size_ == 0) return EINVAL;
    if (size_ > std::numeric_limits<std::size_t>::max() / 2) return ENOMEM;
    const auto size = static_cast<std::size_t>(size_);
    void* data = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE, static_cast<int>(handle_), 0);
    if (data == MAP_FAILED) return LastError();
#ifdef MADV_SEQUENTIAL
    ::madvise(data, size, MADV_SEQUENTIAL);
#endif
    if (mapping.data_ != nullptr) ::munmap(mapping.data_, mapping.size_);
    mapping.data_ = static_cast<char*>(data);
    mapping.size_ = size;
    return 0;
}

}  // namespace sys
}  // namespace dbfmt_cli
