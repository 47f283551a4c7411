// The library's one view of the C run-time and the operating system.
//
// Everything that differs between Linux and Windows, or that a test build
// replaces, sits behind this header: memory, number rendering, the clock
// and the output file.  The table and writer code includes nothing else
// from the system and holds no #ifdef.
#ifndef DBFMT_PLATFORM_H
#define DBFMT_PLATFORM_H

#include <cstddef>
#include <cstdint>

namespace dbfmt {
namespace platform {

// ---- memory ---------------------------------------------------------------
// The single allocation seam.  Both report failure as a null result; the
// shipped library forwards to malloc/free, the test build links its own
// definitions that can fail the Nth call.
void* Allocate(std::size_t size) noexcept;
void Release(void* block) noexcept;

// ---- numbers --------------------------------------------------------------
// Enough room for any rendering at up to 17 significant digits, with sign,
// point, exponent and NUL.
constexpr std::size_t kNumberTextMax = 32;

// Renders value as C's "%.{digits}g" does in the C locale, except that a
// text in point form that has no point gains one at its end ("12.", "-0.").
// Infinities and NaN give "inf", "-inf" and "nan".  digits is 1 to 17.
// Writes the text and a NUL into out (kNumberTextMax bytes) and returns the
// text's length.  Independent of the host's locale.
std::size_t FormatNumber(double value, int digits, char* out) noexcept;

// modf: the fraction of value, bearing value's sign.
double Fraction(double value) noexcept;

// ---- clock ----------------------------------------------------------------
struct LocalDate {
    int year;   // e.g. 2026
    int month;  // 1 to 12
    int day;    // 1 to 31
};
// Today's local date, read once from the system clock with a thread-safe
// conversion.  False when the conversion fails.
bool Today(LocalDate& date) noexcept;

// ---- output file ----------------------------------------------------------
enum class FileMode { kBinary, kText };

// An open output file with its write buffer.  The buffer lives inside the
// object (on the writer's stack) so that opening a file never allocates.
// In text mode every '\n' written reaches the file as "\r\n".
//
// Every write is checked.  The first failure is kept in error (the
// operating system's code, never 0 once set); from then on writes do
// nothing, and the writer, which looks at Failed after each record, stops
// and closes the file with what it holds.
//
// The writers of the entry points hand each line to the system as it ends
// (flush_lines, set by OpenFile), so that a reader of the growing file sees
// whole lines; a writer that only puts the file in place once it is whole
// may clear flush_lines after the open, and the buffer then goes to the
// system only when full and at the close.
// A file held in memory (OpenInMemory) hands its bytes, a buffer at a
// time, to keep(sink, bytes, size) in place of the operating system; keep
// returns false when it could not take them (no memory), which fails the
// file with kNotKept.
using KeepBytes = bool (*)(void* sink, const char* bytes, std::size_t size);
constexpr std::int32_t kNotKept = -1;

struct OutputFile {
    static constexpr std::size_t kBufferSize = 16384;
    std::intptr_t handle;
    FileMode mode;
    std::size_t used;
    std::int32_t error;
    bool flush_lines;
    KeepBytes keep;  // set by OpenInMemory alone
    void* sink;
    char buffer[kBufferSize];
};

inline bool Failed(const OutputFile& file) noexcept { return file.error != 0; }

// Creates or empties the file at path for writing, denying other processes
// nothing.  Returns 0, or the operating system's error code for the open
// (read right after the failed attempt); on failure nothing is created.
std::int32_t OpenFile(OutputFile& file, const char* path, FileMode mode) noexcept;
// Opens a file held in memory, in binary mode whatever its use: its text
// lines end in a bare '\n', as a text file is given them, so that its
// bytes written to a text file (WriteBytes) end their lines as that file
// does.  Never fails.
void OpenInMemory(OutputFile& file, KeepBytes keep, void* sink) noexcept;
// Appends size bytes.
void WriteBytes(OutputFile& file, const char* bytes, std::size_t size) noexcept;
// Appends size bytes that hold no newline: WriteBytes without the search
// for newlines that a text file needs.  The writers' values end where a
// newline begins, so no value holds one.
void WritePlain(OutputFile& file, const char* bytes, std::size_t size) noexcept;

// Appends count copies of byte, which is never a newline.
void WriteFill(OutputFile& file, char byte, std::size_t count) noexcept;
// Appends a newline and, with flush_lines, hands everything buffered to
// the operating system.
void EndLine(OutputFile& file) noexcept;
// Hands what is buffered to the operating system and closes the file.
// Returns 0 when every byte was handed over and the file closed, else the
// code of the first failure, of a write or of the close.
std::int32_t CloseFile(OutputFile& file) noexcept;

}  // namespace platform
}  // namespace dbfmt

#endif  // DBFMT_PLATFORM_H
