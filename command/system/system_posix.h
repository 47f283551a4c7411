// What the POSIX files of the operating system interface share: the error
// of the last call, and a read at an offset.
#ifndef DBFMT_COMMAND_SYSTEM_SYSTEM_POSIX_H
#define DBFMT_COMMAND_SYSTEM_SYSTEM_POSIX_H

#include <cstddef>
#include <cstdint>

namespace dbfmt_cli {
namespace sys {

// errno, or EIO where a failed call left it 0.
int PosixLastError();

// Reads up to size bytes of descriptor fd at offset, again where a signal
// broke the read off; got is 0 at the end of the file (and past the
// offsets the system can name).  0, or the system's error code.
int PosixReadAt(int fd, std::uint64_t offset, char* buffer, std::size_t size, std::size_t& got);

}  // namespace sys
}  // namespace dbfmt_cli

#endif
