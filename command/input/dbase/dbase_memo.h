// The memo files beside a dBASE table, which hold the text of its memo
// fields: a record holds only the number of the block where its memo
// starts.  Three forms are read:
// - dBASE III (.dbt): 512-byte blocks; block 0 holds the number of the
//   next free block; a memo runs from its block to the first 0x1A byte
//   (writers end it with one or two).
// - dBASE IV (.dbt): the block size in bytes 20-21 of block 0 (512 when
//   0); a memo's block starts with FF FF 08 00 and a 4-byte little-endian
//   length that counts those 8 bytes.  A block without that lead is read
//   in the dBASE III form, as dBASE IV itself reads memos written before.
// - FoxPro (.fpt): big-endian; the block size in bytes 6-7; a memo's block
//   starts with a 4-byte type (1 text, 0 picture, 2 object) and a 4-byte
//   length that does not count those 8 bytes.
// The memo file is read where the records point, not whole, so that
// memory follows the memos read, not the file's size.  Nothing is read
// outside it: a block or length that points past its end is refused with
// the offset of the bytes that do.
#ifndef DBFMT_COMMAND_INPUT_DBASE_DBASE_MEMO_H
#define DBFMT_COMMAND_INPUT_DBASE_DBASE_MEMO_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "system/system.h"

namespace dbfmt_cli {

// A refusal: where the bytes that cannot be read are, and why, in words.
struct DbaseError {
    static constexpr std::size_t kNoField = static_cast<std::size_t>(-1);
    std::uint64_t offset = 0;   // from the start of the file it names
    bool in_memo_file = false;  // the offset is in the memo file, not the table
    std::string message;
    std::size_t field = kNoField;  // a record's fault: the field's index in the layout
};

// A fault that the reader reads past, warned of.
struct DbaseWarning {
    std::uint64_t offset = 0;
    std::string message;
    bool in_memo_file = false;  // the offset is in the memo file, not the table
};

enum class DbaseMemoKind { kNone, kDbase3, kDbase4, kFoxPro };

// The names under which a table's memo file is found beside it, in the
// order to try: "old.dbf" gives {"old.dbt", "old.DBT"}, "OLD.DBF" gives
// {"OLD.DBT", "OLD.dbt"}, a FoxPro table the same with .fpt.  The caller
// looks for each (and may look in any case where names are told apart).
// Empty for kNone.
std::vector<std::string> DbaseMemoFileNames(std::string_view table_path, DbaseMemoKind kind);
// The names of another file beside the table, in the same order: for
// ".cpg", "old.dbf" gives {"old.cpg", "old.CPG"}.  extension is in lower
// case.
std::vector<std::string> DbaseSideFileNames(std::string_view table_path, std::string_view extension);

// The bytes of a memo file, read at the offsets where memos lie.
class DbaseMemoBytes {
public:
    virtual ~DbaseMemoBytes() = default;
    virtual std::uint64_t Size() const = 0;
    // Reads up to size bytes at offset into out; got is fewer only at the
    // end of the bytes.  0, or the system's error code (sys::ErrorText).
    virtual int ReadAt(std::uint64_t offset, char* out, std::size_t size, std::size_t& got) const = 0;
};

// A memo file's bytes in memory.
class DbaseMemoView final : public DbaseMemoBytes {
public:
    explicit DbaseMemoView(std::string_view bytes) : bytes_(bytes) {}
    std::uint64_t Size() const override { return bytes_.size(); }
    int ReadAt(std::uint64_t offset, char* out, std::size_t size, std::size_t& got) const override;

private:
    std::string_view bytes_;
};

// A memo file on disk, opened as a regular file.
class DbaseMemoOnDisk final : public DbaseMemoBytes {
public:
    explicit DbaseMemoOnDisk(const sys::RandomAccessFile& file) : file_(file) {}
    std::uint64_t Size() const override { return file_.Size(); }
    int ReadAt(std::uint64_t offset, char* out, std::size_t size, std::size_t& got) const override {
        return file_.ReadAt(offset, out, size, got);
    }

private:
    const sys::RandomAccessFile& file_;
};

class DbaseMemoFile {
public:
    DbaseMemoFile() = default;
    // file may be null or empty: a table whose memo file is missing reads
    // its records until one names a memo.  file must outlive the reader.
    DbaseMemoFile(DbaseMemoKind kind, const DbaseMemoBytes* file);

    DbaseMemoKind kind() const { return kind_; }
    std::size_t block_size() const { return block_size_; }

    // The memo that starts at block (not 0), without the bytes that end it
    // (0x1A in the dBASE III form): read into buffer, which memo views.
    // unended tells a memo of the dBASE III form that no 0x1A ends: it
    // runs to the file's end.
    bool Read(std::uint32_t block, std::string& buffer, std::string_view& memo, bool& unended,
              DbaseError& error);

private:
    bool ReadEndMarked(std::uint64_t start, std::string& buffer, std::string_view& memo, bool& unended,
                       DbaseError& error);
    bool ReadDbase4(std::uint64_t start, std::string& buffer, std::string_view& memo, bool& unended,
                    DbaseError& error);
    bool ReadFoxPro(std::uint64_t start, std::string& buffer, std::string_view& memo, DbaseError& error);
    bool ReadLength(std::uint64_t start, std::uint64_t length, std::string& buffer, DbaseError& error);
    int Append(std::uint64_t offset, std::size_t size, std::string& out);
    bool Failed(std::uint64_t offset, int code, DbaseError& error) const;

    DbaseMemoKind kind_ = DbaseMemoKind::kNone;
    const DbaseMemoBytes* file_ = nullptr;
    std::uint64_t size_ = 0;
    std::size_t block_size_ = 0;   // 0 when the file is too short to tell it
    std::size_t header_size_ = 0;  // the bytes of block 0 that the kind reads
    int header_error_ = 0;         // a system error reading block 0
    // The bytes last read, from window_start_: memos that follow one
    // another in the file take one read of the system for many.
    std::string window_;
    std::uint64_t window_start_ = 0;
};

}  // namespace dbfmt_cli

#endif
