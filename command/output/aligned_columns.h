// The column-aligned file laid out by display columns: the library's
// WriteColumns pads each cell to a count of bytes, which lines the columns
// up on screen only while every character is one byte.  In UTF-8 text with
// letters beyond ASCII, the command writes the file itself, in the
// library's layout (each cell two columns wider than the widest text of
// its column, the same display forms, "\r\n" line ends) but measured in
// the columns a terminal shows: 東 takes two, the é of "e" and a combining
// accent one.  Files in a code page are the library's: there a character
// of one byte takes one column, and one of two bytes (an East Asian page's)
// two.
#ifndef DBFMT_COMMAND_OUTPUT_ALIGNED_COLUMNS_H
#define DBFMT_COMMAND_OUTPUT_ALIGNED_COLUMNS_H

#include <cstdint>

#include "dbfmt.h"

namespace dbfmt_cli {

// Whether a name or a text of the table holds a byte beyond ASCII, which
// alone makes display columns differ from bytes.
bool HoldsBytesBeyondAscii(const DbFormatter& table);

// Writes the column-aligned file of the table to path, the whole file at
// once: DBFMT_OK, or the operating system's error code.
std::int32_t WriteDisplayColumns(const DbFormatter& table, const char* path);

}  // namespace dbfmt_cli

#endif
