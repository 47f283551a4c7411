// What must hold of a table after every operation, and of every file a
// writer produced from it.  A check that fails prints what failed and
// aborts, which the fuzzer reports as a crash with its input.
#ifndef DBFMT_FUZZ_TABLE_CHECKS_H
#define DBFMT_FUZZ_TABLE_CHECKS_H

#include <cstdint>
#include <string>

#include "dbfmt.h"

namespace dbfmt_fuzz {

[[noreturn]] void Fail(const char* condition, const char* file, int line);

#define FUZZ_CHECK(condition) \
    ((condition) ? static_cast<void>(0) : ::dbfmt_fuzz::Fail(#condition, __FILE__, __LINE__))

// The column figures of every field, to compare a table with its earlier self.
struct Figures {
    std::uint16_t widths[DBFMT_MAX_FIELDS];
    std::uint16_t decimals[DBFMT_MAX_FIELDS];
};
Figures FiguresOf(const DbFormatter& table);

// The record chain, recordCount, every capacity 512 * 2^k, the last
// record's text within its buffer, and no column figure below its value in
// before.
void CheckTable(const DbFormatter& table, const Figures& before);

// A dBASE file written from table: its size, header, descriptors and record
// flags.  An incomplete file (the writer ran out of memory) must be a
// strict prefix of the complete one.
void CheckDbaseFile(const DbFormatter& table, const std::string& file, bool complete);

// A comma-separated file read as RFC 4180 does: the header's cells are the
// names, every line has one cell per field (an empty line has none, as
// readers take it), and a complete file has one line per record after the
// header, each cell the display form of its value, whole.
void CheckDelimitedFile(const DbFormatter& table, const std::string& file, bool complete);

// A comma-separated or column-aligned file: every line ends with CR LF,
// and a complete file has one line per record after the header, plus one
// for each newline inside a field name.
void CheckTextFile(const DbFormatter& table, const std::string& file, bool complete);

// A complete column-aligned file, line by line: every cell holds the
// display form of its value, whole, followed by at least two spaces, so
// that no cell runs into the next, and starts where its header cell
// starts, unless a cell before it on the line is narrower or wider than its
// header cell (a date or time shorter than its display form, a text longer
// than the 65535 a width can say).  Tables whose names hold a newline
// (which splits the header line) are left to CheckTextFile.
void CheckColumnsFile(const DbFormatter& table, const std::string& file, bool complete);

}  // namespace dbfmt_fuzz

#endif  // DBFMT_FUZZ_TABLE_CHECKS_H
