// The tables of the double-byte code pages and of GB18030, generated from
// Python's codecs by scripts/generate-east-asian-tables (which tells their
// layout); east_asian_pages.cpp reads them.
#ifndef DBFMT_COMMAND_ENCODINGS_EAST_ASIAN_TABLES_H
#define DBFMT_COMMAND_ENCODINGS_EAST_ASIAN_TABLES_H

#include <cstddef>
#include <cstdint>

namespace dbfmt_cli {

extern const std::uint16_t kCp932Singles[128];
extern const std::uint16_t kCp932Grid[7602];
extern const std::uint16_t kCp932EncodeExceptions[12];
extern const std::size_t kCp932EncodeExceptionCount;
extern const std::uint16_t kCp936Singles[128];
extern const std::uint16_t kCp936Grid[14000];
extern const std::uint16_t kCp936EncodeExceptions[1];
extern const std::size_t kCp936EncodeExceptionCount;
extern const std::uint16_t kCp949Singles[128];
extern const std::uint16_t kCp949Grid[11460];
extern const std::uint16_t kCp949EncodeExceptions[1];
extern const std::size_t kCp949EncodeExceptionCount;
extern const std::uint16_t kCp950Singles[128];
extern const std::uint16_t kCp950Grid[13556];
extern const std::uint16_t kCp950EncodeExceptions[22];
extern const std::size_t kCp950EncodeExceptionCount;
extern const std::uint16_t kGb18030Singles[128];
extern const std::uint16_t kGb18030Grid[14144];
extern const std::uint16_t kGb18030FourByteRuns[618];
extern const std::size_t kGb18030FourByteRunCount;

}  // namespace dbfmt_cli

#endif
