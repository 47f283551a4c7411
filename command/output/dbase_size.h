// The size of the dBASE file that a table makes, known before it is
// written, and the limit that many readers and GIS programs stop at.
#ifndef DBFMT_COMMAND_OUTPUT_DBASE_SIZE_H
#define DBFMT_COMMAND_OUTPUT_DBASE_SIZE_H

#include <cstdint>
#include <string>

#include "dbfmt.h"
#include "table/wide_table.h"

namespace dbfmt_cli {

// 2 GiB: readers that keep offsets in signed 32 bits go no further.
constexpr std::uint64_t kReaderSizeLimit = std::uint64_t{1} << 31;

// The bytes of a field in the dBASE file, as the library's writer gives
// them from the table's width: min(width, 254), and 1 for width 0.
unsigned DbaseFieldLength(std::uint16_t width);

// Header, descriptors, terminator, records and end byte, for records of
// the given field widths.
std::uint64_t DbaseFileSize(std::uint64_t records, const std::uint16_t* widths, std::size_t fields);
std::uint64_t DbaseFileSize(const dbfmt::WideTable& table);

// The warning for a dBASE file of size bytes, or "" when readers open it.
std::string DbaseSizeWarning(std::uint64_t size);

}  // namespace dbfmt_cli

#endif
