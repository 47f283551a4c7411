// The input as every stage sees it: all its bytes at hand, so that every
// check runs before any output file is opened and type inference can read
// it twice.  A file is mapped, not read into memory (standard input is
// spooled to a temporary file first), and the readers give back the pages
// they have passed, so that the memory held does not grow with the input.
// An input that --input-encoding decodes is decoded into a temporary file
// and mapped the same way; UTF-16 input, decoded, and an input that cannot
// be mapped or spooled are held in memory whole.
// A dBASE table is read the same way, with its .cpg file; its memo file is
// opened, and read where the records point.
#ifndef DBFMT_COMMAND_COMMON_INPUT_TEXT_H
#define DBFMT_COMMAND_COMMON_INPUT_TEXT_H

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "system/system.h"

namespace dbfmt_cli {

// How the input is read: as CSV text, or as a dBASE table (--from, or a
// name ending in .dbf).
enum class InputKind { kCsv, kDbase };

// A file that belongs beside the input, looked for under each of its
// names in turn.
struct SideFile {
    std::vector<std::string> names;  // the names looked for, in order
    std::string path;                // the name found; empty when none was
    std::string error;               // why the file found could not be read
    std::string bytes;               // a .cpg file: read whole
    // A memo file: opened, and read where the records point, not whole
    // (bytes then stays empty).
    std::shared_ptr<const sys::RandomAccessFile> file;
    bool Found() const { return !path.empty() && error.empty(); }
};

// The input's bytes: a mapping of its file, or a string held in memory.
// Writable (a cell is ended in place) and read as a std::string_view.  A
// copy holds a copy of the bytes in memory; a move moves the mapping.
class InputBytes {
public:
    InputBytes() = default;
    InputBytes(const InputBytes& other) : held_(other.data(), other.size()) {}
    InputBytes& operator=(const InputBytes& other);
    InputBytes(InputBytes&&) noexcept = default;
    InputBytes& operator=(InputBytes&&) noexcept = default;
    // Holds text in memory, in place of any mapping.
    InputBytes& operator=(std::string text);

    // The whole of file mapped, in place of what was held.
    void Map(std::shared_ptr<const sys::MappableFile> file, std::unique_ptr<sys::FileMapping> mapping);
    bool Mapped() const { return mapping_ != nullptr; }
    // The bytes as they were read, for a second pass over them: the file
    // mapped again where they are mapped (false where that fails), else a
    // copy of them as they are now.
    bool ReadAgain(InputBytes& again) const;
    // Gives back the memory of the bytes before offset, which a reader has
    // passed: until read again they take none.  Read again, a mapped byte
    // reads as the file's, whatever was written over it; so the bytes
    // before offset are never written to before they are read again.
    void ReleaseBefore(std::size_t offset) const;

    char* data() { return mapping_ != nullptr ? mapping_->data() : &held_[0]; }
    const char* data() const { return mapping_ != nullptr ? mapping_->data() : held_.data(); }
    std::size_t size() const { return mapping_ != nullptr ? mapping_->size() : held_.size(); }
    bool empty() const { return size() == 0; }
    char& operator[](std::size_t i) { return data()[i]; }
    const char& operator[](std::size_t i) const { return data()[i]; }
    operator std::string_view() const { return {data(), size()}; }  // NOLINT(google-explicit-constructor)

private:
    std::string held_;
    std::shared_ptr<const sys::MappableFile> file_;
    std::unique_ptr<sys::FileMapping> mapping_;
};

struct InputText {
    std::string name;  // as messages show it: the path, or "standard input"
    InputBytes text;
    bool holds_nul = false;  // a NUL byte anywhere: cells are then checked one by one
    bool ascii = false;      // known to hold ASCII alone (UTF-8 checked or decoded, no byte above 0x7F)
    InputKind kind = InputKind::kCsv;
    bool standard_input = false;  // read from standard input: no file stands beside it
    SideFile memo_file;           // a dBASE table's memo file, when its header says it has one
    SideFile code_page_file;      // a dBASE table's .cpg file
    // A dBASE table from standard input that goes on past the records its
    // header counts and the byte after them (and its first 64 KiB): the
    // rest is not read.
    bool cut_after_table = false;
};

}  // namespace dbfmt_cli

#endif
