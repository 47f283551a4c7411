// The Windows platform layer seen from another handle while a file is open,
// and the open's result when the C run-time itself refuses.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "read_handle.h"
#include "temp_files.h"

namespace {

using dbfmt::platform::FileMode;
using dbfmt::platform::OutputFile;

// While the writer has the file open, another handle may open it for
// reading and writing, and reads each line as soon as it is ended: CR LF in
// text mode, the bytes unchanged in binary mode.
TEST(Win32OutputFile, OthersOpenAndReadWhileItIsWritten) {
    struct Case {
        FileMode mode;
        const char* expected;
    };
    const Case cases[] = {{FileMode::kText, "a\r\nb\r\r\n"}, {FileMode::kBinary, "a\nb\r\n"}};
    const dbfmt_test::TempDir dir;
    const std::string path = dir.File("shared.out");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode == FileMode::kText ? "text" : "binary");
        OutputFile file;
        ASSERT_EQ(dbfmt::platform::OpenFile(file, path.c_str(), c.mode), 0);
        const HANDLE other =
            CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_NE(other, INVALID_HANDLE_VALUE) << "error " << GetLastError();
        dbfmt::platform::WriteBytes(file, "a\nb\r", 4);
        dbfmt::platform::EndLine(file);
        if (other != INVALID_HANDLE_VALUE) {
            EXPECT_EQ(ReadThroughHandle(other), c.expected);
            CloseHandle(other);
        }
        dbfmt::platform::CloseFile(file);
    }
}

// With every stream of the run-time in use, _fsopen fails without Windows
// having failed, so the last error holds nothing (or the code of a step that
// succeeded); the open must fail all the same.
TEST(Win32OutputFile, OpenFailsWhenTheRunTimeHasNoStreamLeft) {
    const dbfmt_test::TempDir dir;
    const std::string held_path = dir.File("held.out");
    const std::string path = dir.File("one-more.out");
    std::vector<std::FILE*> held;
    for (;;) {
        std::FILE* stream = std::fopen(held_path.c_str(), "w");
        if (stream == nullptr) break;
        held.push_back(stream);
    }
    OutputFile file;
    const std::int32_t result = dbfmt::platform::OpenFile(file, path.c_str(), FileMode::kText);
    for (std::FILE* stream : held) std::fclose(stream);
    EXPECT_NE(result, 0);
    if (result == 0) dbfmt::platform::CloseFile(file);
}

}  // namespace
