// The hosts' run-time: entry point, command line, heap, the standard error
// stream and the few routines that the compiler itself may call.
#include "host_runtime.h"

#include <stdarg.h>

#include <cstdio>

extern "C" {
__declspec(dllimport) char* HOST_WINAPI GetCommandLineA();
__declspec(dllimport) HostHandle HOST_WINAPI GetStdHandle(HostDword which);
__declspec(dllimport) HostHandle HOST_WINAPI GetProcessHeap();
__declspec(dllimport) void* HOST_WINAPI HeapAlloc(HostHandle heap, HostDword flags, std::size_t size);
__declspec(dllimport) int HOST_WINAPI HeapFree(HostHandle heap, HostDword flags, void* block);
__declspec(dllimport) void HOST_WINAPI ExitProcess(unsigned code);

// A program that uses floating point refers to _fltused, which the C
// run-time would define; its value is never read.
int _fltused = 0;

// The compiler may turn loops and copies of aggregates into these calls.
void* memset(void* target, int value, std::size_t size) {
    auto* bytes = static_cast<unsigned char*>(target);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(value);
    return target;
}
void* memcpy(void* target, const void* source, std::size_t size) {
    auto* to = static_cast<unsigned char*>(target);
    const auto* from = static_cast<const unsigned char*>(source);
    for (std::size_t i = 0; i < size; ++i) to[i] = from[i];
    return target;
}
}

namespace {

constexpr HostDword kStdError = static_cast<HostDword>(-12);
constexpr HostDword kStdOutput = static_cast<HostDword>(-11);
constexpr HostDword kGenericWrite = 0x40000000;
constexpr HostDword kCreateAlways = 2;
constexpr HostDword kNormalFile = 0x80;
// The cast from an integer to a handle is no constant expression, so this one is const and not
// constexpr.
HostHandle const kInvalidHandle = reinterpret_cast<HostHandle>(static_cast<std::intptr_t>(-1));

void Put(HostHandle out, const char* text, std::size_t size) {
    HostDword written = 0;
    WriteFile(out, text, static_cast<HostDword>(size), &written, nullptr);
}

void PutText(HostHandle out, const char* text) {
    std::size_t size = 0;
    while (text[size] != '\0') ++size;
    Put(out, text, size);
}

// Digits are filled in from the end of the buffer, lowest first, so no reversal is needed. The
// magnitude is negated as unsigned because the smallest long has no positive counterpart:
// -2147483648 gives 2147483648.
void PutNumber(HostHandle out, long value, bool is_signed) {
    char digits[24];
    char* first = digits + sizeof digits;
    unsigned long magnitude =
        is_signed && value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    // The body runs before the test so that 0 still prints one digit.
    do {
        *--first = static_cast<char>('0' + magnitude % 10);
    } while ((magnitude /= 10) != 0);
    if (is_signed && value < 0) *--first = '-';
    Put(out, first, static_cast<std::size_t>(digits + sizeof digits - first));
}

// Returns 0, not a character count, or -1 at a conversion it does not know; what came before that
// has already been written. A lone % at the end also lands in the default case, which returns
// before the loop could step past the terminator.
int Print(HostHandle out, const char* format, va_list args) {
    for (const char* c = format; *c != '\0'; ++c) {
        if (*c != '%') {
            Put(out, c, 1);
            continue;
        }
        switch (*++c) {
            case 's':
                PutText(out, va_arg(args, const char*));
                break;
            case 'd':
                PutNumber(out, va_arg(args, int), true);
                break;
            case 'u':
                // The bits survive the trip through long: 4294967295 arrives as -1 and, with
                // is_signed false, prints as 4294967295.
                PutNumber(out, static_cast<long>(va_arg(args, unsigned)), false);
                break;
            case '%':
                Put(out, "%", 1);
                break;
            default:
                return -1;  // no other conversion is needed
        }
    }
    return 0;
}

// Splits the command line as Windows' C run-times do for plain words and
// double-quoted ones (enough for a program path and folder names).
int SplitCommandLine(char* line, char** words, int capacity) {
    int count = 0;
    char* c = line;
    while (*c != '\0' && count < capacity) {
        while (*c == ' ' || *c == '\t') ++c;
        if (*c == '\0') break;
        char* word = c;
        // Falls one behind c for each quote dropped, so writing never overtakes reading.
        char* end = c;
        bool quoted = false;
        for (; *c != '\0' && (quoted || (*c != ' ' && *c != '\t')); ++c) {
            if (*c == '"')
                quoted = !quoted;
            else
                *end++ = *c;
        }
        // Step past the separator first: in a word without quotes end is that very position, and
        // the terminator written there would otherwise end the outer loop after one word.
        if (*c != '\0') ++c;
        *end = '\0';
        words[count++] = word;
    }
    return count;
}

}  // namespace

namespace std {

int fprintf(FILE* stream, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The stream is a console or file handle cast by ErrorStream, not a real FILE, so it is only
    // cast back.
    const int result = Print(reinterpret_cast<HostHandle>(stream), format, args);
    va_end(args);
    return result;
}

int printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int result = Print(GetStdHandle(kStdOutput), format, args);
    va_end(args);
    return result;
}

}  // namespace std

namespace standin {

std::FILE* ErrorStream() { return reinterpret_cast<std::FILE*>(GetStdHandle(kStdError)); }

// Callers need no null check, since a failed allocation ends the process with code 3.
void* Allocate(std::size_t size) {
    void* block = HeapAlloc(GetProcessHeap(), 0, size);
    if (block == nullptr) {
        PutText(GetStdHandle(kStdError), "out of memory\n");
        ExitProcess(3);
    }
    return block;
}

void Release(void* block) {
    if (block != nullptr) HeapFree(GetProcessHeap(), 0, block);
}

bool WriteWholeFile(const char* path, const std::string& text) {
    // Creates the file or empties an existing one, and shares it with no one while it is open.
    const HostHandle file = CreateFileA(path, kGenericWrite, 0, nullptr, kCreateAlways, kNormalFile, nullptr);
    if (file == kInvalidHandle) return false;
    HostDword written = 0;
    const bool done =
        WriteFile(file, text.c_str(), static_cast<HostDword>(text.size()), &written, nullptr) != 0 &&
        written == text.size();
    // CloseHandle comes first in the condition so that the handle is closed even when the write
    // failed.
    return CloseHandle(file) != 0 && done;
}

}  // namespace standin

// The program's entry (linked with /entry:HostStart).
extern "C" void HostStart() {
    char* words[8];
    const int count = SplitCommandLine(GetCommandLineA(), words, 8);
    // There is no C run-time to return to, so HostMain's result is handed to ExitProcess as the
    // exit code.
    ExitProcess(static_cast<unsigned>(HostMain(count, words)));
}
