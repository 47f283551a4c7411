// Tables far larger than everyday ones: the three files must still have
// exactly the sizes that the column figures give.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "dbfmt.h"
#include "temp_files.h"

namespace {

using dbfmt_test::ReadFile;
using dbfmt_test::TempDir;

std::uintmax_t SizeOf(const std::string& path) { return std::filesystem::file_size(path); }

// The last `count` bytes of the file at path.
std::string Tail(const std::string& path, std::size_t count) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return {};
    std::string tail(count, '\0');
    std::fseek(file, -static_cast<long>(count), SEEK_END);
    tail.resize(std::fread(&tail[0], 1, count, file));
    std::fclose(file);
    return tail;
}

TEST(Large, TwoMillionRecordsGiveFilesOfTheirFormulaSizes) {
    constexpr std::int32_t kRecords = 2000000;
    constexpr std::int32_t kFirst = 1000000;  // seven whole digits in every number
    DbFormatter table;
    const char types[] = "CDFLNT";
    const char* const names[] = {"NAME", "DAY", "RATE", "OK", "QTY", "TIME"};
    for (int i = 0; i < 6; ++i) ASSERT_EQ(table.AddField(types[i], names[i]), DBFMT_OK);
    char name[16];
    for (std::int32_t r = kFirst; r < kFirst + kRecords; ++r) {
        std::snprintf(name, sizeof name, "R%09d", static_cast<int>(r));
        const double rate = r + 0.25 * (r % 4);  // 1000000., 1000001.25, 1000002.5, ...
        const double qty = r + 0.5;
        const char ok = static_cast<char>(r & 1);
        ASSERT_EQ(
            table.AddRecord('C', name, 'D', "20261230", 'F', &rate, 'L', &ok, 'N', &qty, 'T', "12345678"),
            DBFMT_OK);
    }
    ASSERT_EQ(table.recordCount, kRecords);
    // NAME 10, DAY 8, RATE 10 with 2 decimals, OK 1, QTY 9 with 1 decimal, TIME 8.
    const std::uint16_t widths[] = {10, 8, 10, 1, 9, 8};
    const std::uint16_t decimals[] = {0, 0, 2, 0, 1, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(table.fieldWidths[i], widths[i]) << names[i];
        EXPECT_EQ(table.fieldDecimals[i], decimals[i]) << names[i];
    }

    TempDir dir;
    const std::string dbase = dir.File("big.dbf"), delimited = dir.File("big.csv"),
                      columns = dir.File("big.txt");
    ASSERT_EQ(table.WriteDbase(dbase.c_str()), DBFMT_OK);
    ASSERT_EQ(table.WriteDelimited(delimited.c_str()), DBFMT_OK);
    ASSERT_EQ(table.WriteColumns(columns.c_str()), DBFMT_OK);

    const std::uintmax_t record_length = 1 + 10 + 8 + 10 + 1 + 9 + 8;
    EXPECT_EQ(SizeOf(dbase), 34 + 32 * 6 + record_length * kRecords);
    EXPECT_EQ(Tail(dbase, record_length + 1), " R002999999202612302999999.75T2999999.512345678\x1A");
    // Display forms: 10 + 10 (MM/DD/YYYY) + 10 + 1 + 9 + 11 (HH:MM:SS.hh),
    // five commas and CR LF.
    const std::string csv_header = "NAME,DAY,RATE,OK,QTY,TIME\r\n";
    EXPECT_EQ(SizeOf(delimited),
              csv_header.size() + std::uintmax_t{10 + 10 + 10 + 1 + 9 + 11 + 5 + 2} * kRecords);
    EXPECT_EQ(Tail(delimited, 58), "R002999999,12/30/2026,2999999.75,T,2999999.5,12:34:56.78\r\n");
    // Cells: max(width, name) + 2, a date's and a time's on their display
    // forms: 12 + 12 + 12 + 4 + 11 + 13, and CR LF.
    EXPECT_EQ(SizeOf(columns), std::uintmax_t{12 + 12 + 12 + 4 + 11 + 13 + 2} * (kRecords + 1));
}

TEST(Large, SixtyFourMegabyteValuesSaturateTheirWidths) {
    constexpr std::size_t kValue = 1 << 20;
    constexpr std::size_t kSaturated = 65535;
    DbFormatter table;
    std::string values[DBFMT_MAX_FIELDS];
    for (int i = 0; i < DBFMT_MAX_FIELDS; ++i) {
        ASSERT_EQ(table.AddField('C', ("F" + std::to_string(i / 10) + std::to_string(i % 10)).c_str()),
                  DBFMT_OK);
        values[i].assign(kValue, static_cast<char>('!' + i));
    }
#define DBFMT_V(i) 'C', values[i].c_str()
#define DBFMT_V8(i)                                                                             \
    DBFMT_V(i), DBFMT_V(i + 1), DBFMT_V(i + 2), DBFMT_V(i + 3), DBFMT_V(i + 4), DBFMT_V(i + 5), \
        DBFMT_V(i + 6), DBFMT_V(i + 7)
    ASSERT_EQ(table.AddRecord(DBFMT_V8(0), DBFMT_V8(8), DBFMT_V8(16), DBFMT_V8(24), DBFMT_V8(32),
                              DBFMT_V8(40), DBFMT_V8(48), DBFMT_V8(56)),
              DBFMT_OK);
#undef DBFMT_V8
#undef DBFMT_V
    // Every value is stored whole; only the figure stops at 65535.
    EXPECT_EQ(std::string(table.firstRecord->text).size(), DBFMT_MAX_FIELDS * (kValue + 1));
    EXPECT_EQ(table.firstRecord->capacity, 128u << 20);
    for (int i = 0; i < DBFMT_MAX_FIELDS; ++i) EXPECT_EQ(table.fieldWidths[i], kSaturated) << i;

    TempDir dir;
    const std::string dbase = dir.File("wide.dbf"), delimited = dir.File("wide.csv"),
                      columns = dir.File("wide.txt");
    ASSERT_EQ(table.WriteDbase(dbase.c_str()), DBFMT_OK);
    ASSERT_EQ(table.WriteDelimited(delimited.c_str()), DBFMT_OK);
    ASSERT_EQ(table.WriteColumns(columns.c_str()), DBFMT_OK);

    // dBASE fields stop at 254 bytes.
    EXPECT_EQ(SizeOf(dbase), 34 + 32 * 64 + (1 + 64 * 254));
    // The text files show each value whole, though its column's width
    // stopped at 65535.  In the comma-separated file two values are quoted:
    // the one of '"' (2 quotes around it, each of its quotes doubled) and
    // the one of ','.
    const std::string csv = ReadFile(delimited);
    const std::size_t header = 64 * 3 + 63 + 2;
    const std::size_t quoting = (2 + kValue) + 2;
    ASSERT_EQ(csv.size(), header + 64 * kValue + quoting + 63 + 2);
    EXPECT_EQ(csv.substr(header + kValue + 1, 2 * kValue + 3), "\"" + std::string(2 * kValue, '"') + "\",");
    EXPECT_EQ(csv.substr(header, kValue + 2), std::string(kValue, '!') + ",\"");
    // Header cells are 65535 + 2 wide; each value, longer, is followed by
    // the two spaces of a cell gap.
    const std::string txt = ReadFile(columns);
    const std::size_t header_line = 64 * (kSaturated + 2) + 2;
    ASSERT_EQ(txt.size(), header_line + 64 * (kValue + 2) + 2);
    EXPECT_EQ(txt.substr(header_line, kValue + 3), std::string(kValue, '!') + "  \"");
}

}  // namespace
