// RandomAccessFile of system.h on POSIX systems: a regular file read at
// offsets with pread, so that a reader takes only the bytes it needs.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "system/system.h"
#include "system/system_posix.h"

namespace dbfmt_cli {
namespace sys {

namespace {

int LastError() { return PosixLastError(); }

}  // namespace

int PosixLastError() { return errno != 0 ? errno : EIO; }

int PosixReadAt(int fd, std::uint64_t offset, char* buffer, std::size_t size, std::size_t& got) {
    got = 0;
    if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) return 0;
    for (;;) {
        const ssize_t result = ::pread(fd, buffer, size, static_cast<off_t>(offset));
        if (result < 0 && errno == EINTR) continue;
        if (result < 0) return PosixLastError();
        got = static_cast<std::size_t>(result);
        return 0;
    }
}

RandomAccessFile::~RandomAccessFile() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

int RandomAccessFile::Open(const std::string& path, bool& regular) {
    regular = false;
    int fd;
    // Without waiting: a pipe with no writer would block the open.
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return LastError();
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = LastError();
        ::close(fd);
        return error;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return 0;
    }
    regular = true;
    handle_ = fd;
    size_ = static_cast<std::uint64_t>(info.st_size);
    return 0;
}

int RandomAccessFile::ReadAt(std::uint64_t offset, char* buffer, std::size_t size, std::size_t& got) const {
    return PosixReadAt(static_cast<int>(handle_), offset, buffer, size, got);
}

}  // namespace sys
}  // namespace dbfmt_cli
