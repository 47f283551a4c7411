// A reader of dBASE table files (.dbf) for the command's input: the
// header and field descriptors as a layout, then each record's values as
// text cells, which the command parses as it parses CSV cells.  The table
// and its memo file are bytes in memory; every offset taken from them is
// checked before it is used.  Texts are the file's bytes: the caller
// decodes them (DbaseCodePageName tells the code page of the header's
// language-driver byte).
//
// Versions read (byte 0): 0x03 dBASE III (and the tables without memo of
// most later writers), 0x83 dBASE III with memo, 0x04 a dBASE IV table as
// Perl's XBase writes it, 0x8B dBASE IV with memo (0x84 as XBase writes
// it), 0xF5 FoxPro 2 with memo, 0x30/0x31/0x32 Visual FoxPro.  Any other byte is refused by name;
// so is a dBASE 7 table: 0x8C, or 0x04 whose first 32-byte descriptor is
// none (dBASE 7's descriptors are 48 bytes long, after a longer header).
#ifndef DBFMT_COMMAND_INPUT_DBASE_DBASE_READER_H
#define DBFMT_COMMAND_INPUT_DBASE_DBASE_READER_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "input/dbase/dbase_memo.h"

namespace dbfmt_cli {

// How a field's bytes become a cell.
enum class DbaseValueForm {
    kText,      // C: blanks and NULs at the end taken off
    kMemo,      // M: the memo's bytes, found by the block number in the record
    kNumber,    // N, F: the digits as stored, blanks and NULs around taken off
    kInteger,   // I: 32-bit little-endian, as decimal text
    kCurrency,  // Y: 64-bit little-endian in ten-thousandths, as "-12.3400"
    kDouble,    // B of Visual FoxPro: an IEEE double, as the shortest text that reads back the same
    kDate,      // D: "YYYYMMDD" as stored
    kLogical,   // L: "T" or "F", or the stored byte
    kDateTime,  // T: Julian day and milliseconds, as "2026-12-30T13:45:00" (".500" after it where set)
    kNotRead,   // G, P, W, Q, V, 0, @, +, O, B outside Visual FoxPro...: no value
};

struct DbaseField {
    std::string name;  // the descriptor's bytes up to the first NUL (at most 11)
    char type = 0;     // the descriptor's type letter
    DbaseValueForm form = DbaseValueForm::kNotRead;
    std::size_t offset = 0;  // in the record, whose byte 0 is the deletion flag
    std::size_t length = 0;
    int decimals = 0;
    int null_bit = -1;           // Visual FoxPro: the field's bit in _NullFlags; -1 when none
    bool binary = false;         // Visual FoxPro: flag 0x04, binary text (no code-page translation)
    std::size_t descriptor = 0;  // where its descriptor starts in the file
};

struct DbaseLayout {
    unsigned char version = 0;
    const char* version_name = "";  // "dBASE III", "dBASE III with memo", "FoxPro 2", ...
    bool visual_foxpro = false;
    DbaseMemoKind memo_kind = DbaseMemoKind::kNone;
    // The date of the last change, bytes 1-3.  Writers disagree on the
    // year byte (years since 1900, or the year's last two digits): a byte
    // below 100 is taken as two digits, 70-99 in the 1900s, 0-69 in the 2000s.
    int year = 0, month = 0, day = 0;
    unsigned char language_driver = 0;  // byte 29
    std::uint32_t header_record_count = 0;
    std::size_t record_count =
        0;  // the whole records read: the header's count, or fewer if the file holds fewer
    std::size_t header_length = 0;  // where the records start
    std::size_t record_length = 0;
    std::vector<DbaseField> fields;     // the data fields, the _NullFlags field left out
    std::size_t null_flags_offset = 0;  // in the record; null_flags_length 0: no _NullFlags
    std::size_t null_flags_length = 0;
};

// Reads the header and field descriptors.  False when the bytes cannot be
// a dBASE table, with the offset of the bytes that say so in error; faults
// that readers read past are warned of.
bool ReadDbaseLayout(std::string_view file, DbaseLayout& layout, std::vector<DbaseWarning>& warnings,
                     DbaseError& error);

// How many bytes, from the first 32 (the header), the table takes that
// the header describes: to the end of the records it counts and the
// end-of-file byte after them.  0 where byte 0 is no version read (the
// bytes are then refused whatever follows them).
std::uint64_t DbaseTableExtent(std::string_view header);

// Bytes of the file (a field name, a record's bytes) as messages hold
// them: as they are.  Where a message is printed, ShownText
// (common/shown_text.h) writes each control byte and each byte of no UTF-8
// character as \xNN, so that no control byte of a broken file reaches the
// terminal.
std::string DbaseShownBytes(std::string_view bytes);

// The code page that a language-driver byte stands for, as the command
// names it ("cp437", "cp850", "cp1252", ...), for the pages the command
// knows; null for 0 (no code page said) and for other bytes.
const char* DbaseCodePageName(unsigned char language_driver);

enum class DbaseCellState {
    kValue,
    kMissing,  // blank, NUL, all '*', a zero date, a set _NullFlags bit, no memo...
    kNotRead,  // a field of a type whose values the reader does not give
};

struct DbaseCell {
    DbaseCellState state = DbaseCellState::kMissing;
    std::string_view text;  // empty unless kValue
};

// One record's cells, in the order of the layout's fields.  A cell's text
// is a view into the table or the record's own buffers (for the texts
// that the reader makes, such as numbers and times, and the memos read
// from the memo file): valid while the table lives and until the next
// record is read into it.  The record's arrays are reused, so reading a
// record allocates nothing once they have grown.
class DbaseRecord {
public:
    std::size_t size() const { return cells_.size(); }
    const DbaseCell& cell(std::size_t i) const { return cells_[i]; }
    std::size_t index = 0;   // from 0, counting deleted records
    std::size_t offset = 0;  // where it starts in the table
    bool deleted = false;

private:
    friend class DbaseReader;
    std::vector<DbaseCell> cells_;
    std::string made_;                // one slot per field, of the longest text its form makes
    std::vector<std::string> memos_;  // per field: its memo, for a memo field
};

class DbaseReader {
public:
    // layout must have been read from file (the reader keeps a copy of
    // it).  memo_file may be null or empty when the table has no memo
    // field or its memo file was not found: reading then fails at the
    // first record that names a memo.  It must outlive the reader.
    DbaseReader(std::string_view file, const DbaseLayout& layout, const DbaseMemoBytes* memo_file);
    // The memo file's bytes in memory.
    DbaseReader(std::string_view file, const DbaseLayout& layout, std::string_view memo_file = {});

    // Record index (from 0, below layout.record_count), deleted or not.
    // False on a memo that cannot be read or a memo block number that is no
    // number; error names the field and the record, counted from 1.
    bool ReadRecord(std::size_t index, DbaseRecord& record, DbaseError& error);

    enum class Status { kRecord, kEnd, kError };
    // The next record that is not deleted; deleted ones are passed over and counted.
    Status Next(DbaseRecord& record, DbaseError& error);
    std::size_t deleted_count() const { return deleted_count_; }
    // The index of the record that Next reads first, deleted or not.
    std::size_t next_index() const { return next_; }
    // Next reads from record index on (counting its deleted records from there).
    void StartAt(std::size_t index) { next_ = index; }

    // The first record whose flag byte is neither ' ' nor '*', warned of once.
    // Such a record is read as not deleted, as shapelib (and so GDAL),
    // which tests for '*' alone, reads it; dbfread passes it over.  And
    // the first memo of the dBASE III form that no 0x1A ends, read to the
    // memo file's end, warned of once, naming its field and record.
    const std::vector<DbaseWarning>& warnings() const { return warnings_; }

private:
    void ReadCell(const DbaseField& field, const char* bytes, char* slot, DbaseCell& cell) const;
    bool ReadMemoCell(const DbaseField& field, std::string_view bytes, DbaseRecord& record, std::size_t i,
                      DbaseError& error);
    bool IsNull(const DbaseField& field, const char* record) const;
    void CheckFlag(const DbaseRecord& record, char flag);

    std::string_view file_;
    DbaseLayout layout_;
    std::unique_ptr<DbaseMemoView> memo_view_;  // the memo file's bytes in memory, where given so
    DbaseMemoFile memo_;
    bool flag_warned_ = false;
    bool unended_memo_warned_ = false;
    std::vector<std::size_t> slots_;  // where each field's made text goes in a record's buffer
    std::size_t made_size_ = 0;
    std::size_t next_ = 0;
    std::size_t deleted_count_ = 0;
    std::vector<DbaseWarning> warnings_;
};

}  // namespace dbfmt_cli

#endif
