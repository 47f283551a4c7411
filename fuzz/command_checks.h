// The check of the command's fuzz targets: a check that fails prints what
// failed and aborts, which the fuzzer reports as a crash with its input.
// (The table-script target has its own, beside the library's internals.)
#ifndef DBFMT_FUZZ_COMMAND_CHECKS_H
#define DBFMT_FUZZ_COMMAND_CHECKS_H

#include <cstdio>
#include <cstdlib>

namespace dbfmt_fuzz {

[[noreturn]] inline void CommandCheckFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    std::abort();
}

}  // namespace dbfmt_fuzz

#define FUZZ_CHECK(condition) \
    ((condition) ? static_cast<void>(0) : ::dbfmt_fuzz::CommandCheckFailed(#condition, __FILE__, __LINE__))

#endif  // DBFMT_FUZZ_COMMAND_CHECKS_H
