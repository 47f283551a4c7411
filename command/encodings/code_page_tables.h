// Code page tables kept apart from the conversion code: see
// code_page_tables.cpp.
#ifndef DBFMT_COMMAND_ENCODINGS_CODE_PAGE_TABLES_H
#define DBFMT_COMMAND_ENCODINGS_CODE_PAGE_TABLES_H

#include <cstdint>

namespace dbfmt_cli {

extern const std::uint16_t kCp1250[128];
extern const std::uint16_t kCp1251[128];
extern const std::uint16_t kCp1253[128];
extern const std::uint16_t kCp1254[128];
extern const std::uint16_t kCp1257[128];
extern const std::uint16_t kCp852[128];
extern const std::uint16_t kCp866[128];
extern const std::uint16_t kCp865[128];
extern const std::uint16_t kIso8859_15[128];

}  // namespace dbfmt_cli

#endif
