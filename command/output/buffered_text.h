// The comma-separated and column-aligned files as the library's
// WriteDelimited and WriteColumns write them, byte for byte (the same
// layouts and walk, dbfmt/writers), but buffered: the library's entry
// points hand each line to the system as it ends, for a reader of the
// growing file, while the command writes its files under temporary names
// and puts them in place only when whole, so its lines go to the system a
// full buffer at a time (one write call per 16 KiB, not one per record).
#ifndef DBFMT_COMMAND_OUTPUT_BUFFERED_TEXT_H
#define DBFMT_COMMAND_OUTPUT_BUFFERED_TEXT_H

#include <cstdint>

#include "dbfmt.h"

namespace dbfmt_cli {

// WriteDelimited's file, buffered: DBFMT_OK, or the library's result code.
std::int32_t WriteBufferedDelimited(const DbFormatter& table, const char* path);

// WriteColumns' file, buffered.
std::int32_t WriteBufferedColumns(const DbFormatter& table, const char* path);

}  // namespace dbfmt_cli

#endif
