// The check of the command's fuzz targets: a check that fails prints what
// failed and aborts, which the fuzzer reports as a crash with its input.
// (The table-script target has its own, beside the library's internals.)
#ifndef DBFMT_FUZZ_COMMAND_CHECKS_H
#define DBFMT_FUZZ_COMMAND_CHECKS_H

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "common/shown_text.h"

namespace dbfmt_fuzz {

[[noreturn]] inline void CommandCheckFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    std::abort();
}

// Whether a message, printed as the command prints it (ShownText), sends
// no control byte to the terminal: the input's bytes that it quotes (a
// NUL, an escape) are shown as \xHH.
inline bool PrintsWithoutControls(std::string_view message) {
    for (const char c : dbfmt_cli::ShownText(message)) {
        if (static_cast<unsigned char>(c) < 0x20u || c == 0x7F) return false;
    }
    return true;
}

}  // namespace dbfmt_fuzz

#define FUZZ_CHECK(condition) \
    ((condition) ? static_cast<void>(0) : ::dbfmt_fuzz::CommandCheckFailed(#condition, __FILE__, __LINE__))

#endif  // DBFMT_FUZZ_COMMAND_CHECKS_H
