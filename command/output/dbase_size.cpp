#include "output/dbase_size.h"

#include <cstdio>

namespace dbfmt_cli {

unsigned DbaseFieldLength(std::uint16_t width) {
    const unsigned most = DBASE_FIELD_MAX;
    return width == 0 ? 1 : (width < most ? width : most);
}

std::uint64_t DbaseFileSize(std::uint64_t records, const std::uint16_t* widths, std::size_t fields) {
    std::uint64_t record_length = 1;  // the deletion flag
    for (std::size_t i = 0; i < fields; ++i) record_length += DbaseFieldLength(widths[i]);
    return 32 + 32 * std::uint64_t{fields} + 1 + records * record_length + 1;
}

std::uint64_t DbaseFileSize(const dbfmt::WideTable& table) {
    return DbaseFileSize(static_cast<std::uint64_t>(table.recordCount), table.fieldWidths, table.fieldCount);
}

std::string DbaseSizeWarning(std::uint64_t size) {
    if (size <= kReaderSizeLimit) return "";
    char gib[32];
    std::snprintf(gib, sizeof gib, "%.2f",
                  static_cast<double>(size) / static_cast<double>(kReaderSizeLimit / 2));
    return "the dBASE file will be " + std::to_string(size) + " bytes (" + gib +
           " GiB), more than the 2 GiB that many readers and GIS programs open; split the input, or "
           "write the table with --csv instead";
}

}  // namespace dbfmt_cli
