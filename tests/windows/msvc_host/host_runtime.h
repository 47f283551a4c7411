// The little of a C run-time that the hosts built with the Microsoft C++
// ABI need, on Windows' own calls alone: they link no C run-time (Debian
// has none of Microsoft's), so the program starts at HostStart, which
// splits the command line and calls HostMain.  The kernel32 calls are
// declared here and bound through an import library made from
// kernel32.def.
#ifndef DBFMT_TESTS_WINDOWS_MSVC_HOST_RUNTIME_H
#define DBFMT_TESTS_WINDOWS_MSVC_HOST_RUNTIME_H

#include <cstddef>
#include <cstdint>
#include <string>

#if defined(_M_IX86)
#    define HOST_WINAPI __stdcall
#else
#    define HOST_WINAPI
#endif

extern "C" {
using HostHandle = void*;
using HostDword = unsigned long;
__declspec(dllimport) int HOST_WINAPI CreateDirectoryA(const char* path, void* security);
__declspec(dllimport) HostHandle HOST_WINAPI
    CreateFileA(const char* path, HostDword access, HostDword share, void* security, HostDword disposition,
                HostDword attributes, HostHandle model);
__declspec(dllimport) int HOST_WINAPI
    WriteFile(HostHandle file, const void* data, HostDword size, HostDword* written, void* overlapped);
__declspec(dllimport) int HOST_WINAPI CloseHandle(HostHandle handle);
}

// The program's own main, given the command line's words.
int HostMain(int argc, char** argv);

namespace standin {

// Creates or empties the file at path and writes text into it.
bool WriteWholeFile(const char* path, const std::string& text);

}  // namespace standin

#endif  // DBFMT_TESTS_WINDOWS_MSVC_HOST_RUNTIME_H
