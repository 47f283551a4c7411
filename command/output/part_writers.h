// The three files written from a table given a part at a time
// (table_parts.h), byte for byte as the library's WriteDbase,
// WriteDelimited and WriteColumns write the whole table: the same head,
// layouts and record walk (dbfmt/writers), run over each part in turn.
#ifndef DBFMT_COMMAND_OUTPUT_PART_WRITERS_H
#define DBFMT_COMMAND_OUTPUT_PART_WRITERS_H

#include <cstdint>

#include "dbfmt.h"
#include "output/table_parts.h"

namespace dbfmt_cli {

// Whether the text files' lines go to the system a buffer at a time (a
// temporary file, put in place when whole) or each as it ends (a pipe or a
// terminal written as it is, as the library's entry points write).
enum class Lines { kBuffered, kFlushed };

// WriteDbase's file; its header counts every part's records.  DBFMT_OK,
// DBFMT_INVALID (no fields), DBFMT_NO_MEMORY or the system's error code.
std::int32_t WriteDbaseParts(TableParts& parts, const char* path);

enum class TextKind { kCommaSeparated, kColumnAligned };

// WriteDelimited's or WriteColumns' file.
std::int32_t WriteTextParts(TableParts& parts, TextKind kind, const char* path, Lines lines);

// The column-aligned file by display columns (display_columns.h): the
// parts measured in a first walk, their lines written in a second.
std::int32_t WriteDisplayParts(TableParts& parts, const char* path);

// Whether a field name or any part's text holds a byte beyond ASCII.
bool PartsHoldBytesBeyondAscii(TableParts& parts);

}  // namespace dbfmt_cli

#endif
