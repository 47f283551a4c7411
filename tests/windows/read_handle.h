// Reads a file through a handle that another part of the test holds open.
#ifndef DBFMT_TESTS_WINDOWS_READ_HANDLE_H
#define DBFMT_TESTS_WINDOWS_READ_HANDLE_H

#include <windows.h>

#include <string>

// The whole file, read from its start through h.
inline std::string ReadThroughHandle(HANDLE h) {
    SetFilePointer(h, 0, nullptr, FILE_BEGIN);
    std::string content;
    char block[4096];
    DWORD got = 0;
    while (ReadFile(h, block, sizeof block, &got, nullptr) && got > 0) content.append(block, got);
    return content;
}

#endif  // DBFMT_TESTS_WINDOWS_READ_HANDLE_H
