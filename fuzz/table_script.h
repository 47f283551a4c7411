// The fuzz input as a script that builds a table and writes its files,
// checking the table after every step and every file it writes.
//
//   script := count field{count} step*      count: 1 + byte % 70 fields
//   field  := letter text
//   letter := byte < 0xC0 ? "CDFLNT"[byte % 6] : any byte that follows
//   step   := byte: from 0xF0 a host's figures: a field (byte % fields),
//             then its width and its decimal count, each a byte, or for
//             0xFF two bytes (0 to 65535); below 0xF0, by byte % 9:
//     0-2  a record: pairs := byte % 73, then that many pairs; a list shorter
//          than the table's fields ends with the letter 0
//     3    AddField with letter and text (also past 64 fields)
//     4-6  WriteDbase, WriteDelimited, WriteColumns
//     7    the Nth allocation of the next step fails (N = 1 + byte % 64)
//     8    a writer (byte % 3) on a path in a missing folder
//   pair   := selector, then the value its letter names:
//     < 0xB0 the field's own letter   < 0xE0 "CDFLNT"[selector % 6]
//     < 0xF0 the letter 0             < 0xFF any byte that follows, with
//                                     bit 8 set for an odd selector (only
//                                     the low 8 bits of a letter count)
//     0xFF   the field's own letter with a null pointer (a missing value)
//   values: "C", "D", "T" text; "F", "N" number; "L" a flag byte
//   text   := k < 0x80: k literal bytes
//             else: a length (two bytes, plus 65536 when k is odd, at most
//             100000) filled with a pattern of 1 + (k >> 1) % 4 bytes
//   number := by byte % 4: 8 raw bytes; a special value (NaN, infinities,
//             subnormals, extremes, values near rounding edges); a small
//             integer over a power of ten; 8 raw bytes again
#ifndef DBFMT_FUZZ_TABLE_SCRIPT_H
#define DBFMT_FUZZ_TABLE_SCRIPT_H

#include <cstddef>
#include <cstdint>

namespace dbfmt_fuzz {

void RunTableScript(const std::uint8_t* data, std::size_t size);

}  // namespace dbfmt_fuzz

#endif  // DBFMT_FUZZ_TABLE_SCRIPT_H
