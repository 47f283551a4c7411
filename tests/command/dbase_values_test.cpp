// The dBASE reader's cells: each value form from bytes built by hand, the
// memo files' forms and faults, and deleted and oddly flagged records.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "common/shown_text.h"
#include "dbase_tables.h"
#include "input/dbase/dbase_reader.h"

namespace dbfmt_cli {
namespace {

using dbfmt_test::BuildTable;
using dbfmt_test::Le32;
using dbfmt_test::Le64;
using dbfmt_test::Put16;
using dbfmt_test::TableField;

struct CellRead {
    bool ok = false;
    DbaseCellState state = DbaseCellState::kNotRead;
    std::string text;  // a copy: the cell's view dies with the record
    DbaseError error;
    std::vector<DbaseWarning> warnings;  // the reader's
};

// The cell of the one field of a one-record table.
CellRead ReadOnlyCell(unsigned char version, const TableField& field, const std::string& bytes,
                      const std::string& memo) {
    const std::string file = BuildTable(version, {field}, {" " + bytes});
    DbaseLayout layout;
    std::vector<DbaseWarning> warnings;
    CellRead read;
    if (!ReadDbaseLayout(file, layout, warnings, read.error)) return read;
    DbaseReader reader(file, layout, memo);
    DbaseRecord record;
    read.ok = reader.ReadRecord(0, record, read.error);
    read.warnings = reader.warnings();
    if (read.ok) {
        read.state = record.cell(0).state;
        read.text = std::string(record.cell(0).text);
    }
    return read;
}

// Each case is one field's bytes and the text it gives; nullptr: missing.
struct FormCase {
    char type;
    std::string bytes;
    const char* text;
};

void ExpectForms(const std::vector<FormCase>& cases) {
    for (const FormCase& c : cases) {
        const TableField field{"F", c.type, static_cast<unsigned>(c.bytes.size())};
        const CellRead read = ReadOnlyCell(0x30, field, c.bytes, "");
        const std::string shown = c.type + std::string(": ") + (c.text ? c.text : "(missing)");
        ASSERT_TRUE(read.ok) << shown << ": " << read.error.message;
        if (c.text == nullptr) {
            EXPECT_EQ(read.state, DbaseCellState::kMissing) << shown << " gave " << read.text;
        } else {
            EXPECT_EQ(read.state, DbaseCellState::kValue) << shown;
            EXPECT_EQ(read.text, c.text) << shown;
        }
    }
}

TEST(DbaseValues, TextNumbersDatesAndLogicalsAreTheStoredBytes) {
    ExpectForms({
        {'C', "  lead  ", "  lead"},
        {'C', std::string("abc\0\0", 5), "abc"},
        {'C', "     ", nullptr},
        {'C', std::string(3, '\0'), nullptr},
        {'N', "  12.50", "12.50"},
        {'N', " -3 ", "-3"},
        {'N', "1.2e3", "1.2e3"},  // the caller judges the number
        {'N', "*****", nullptr},  // too wide for its field when written
        {'N', "     ", nullptr},
        {'F', std::string(4, '\0'), nullptr},
        {'D', "20261230", "20261230"},
        {'D', "2026 1 2", "2026 1 2"},  // the caller judges the date
        {'D', "00000000", nullptr},
        {'D', "        ", nullptr},
        {'D', std::string(8, '\0'), nullptr},
        {'L', "T", "T"},
        {'L', "t", "T"},
        {'L', "Y", "T"},
        {'L', "y", "T"},
        {'L', "F", "F"},
        {'L', "f", "F"},
        {'L', "N", "F"},
        {'L', "n", "F"},
        {'L', "?", nullptr},
        {'L', " ", nullptr},
        {'L', std::string(1, '\0'), nullptr},
        {'L', "x", "x"},  // for the caller to refuse, naming the byte
    });
}

TEST(DbaseValues, IntegersAndCurrencyAreExactDecimalText) {
    ExpectForms({
        {'I', Le32(0), "0"},
        {'I', Le32(0xFFFFFFFFu), "-1"},
        {'I', Le32(0x80000000u), "-2147483648"},
        {'I', Le32(0x7FFFFFFFu), "2147483647"},
        {'Y', Le64(0), "0.0000"},
        {'Y', Le64(static_cast<std::uint64_t>(-1)), "-0.0001"},
        {'Y', Le64(static_cast<std::uint64_t>(-123400)), "-12.3400"},
        {'Y', Le64(123456789), "12345.6789"},
        {'Y', Le64(0x7FFFFFFFFFFFFFFFu), "922337203685477.5807"},
        {'Y', Le64(0x8000000000000000u), "-922337203685477.5808"},
    });
}

std::string DoubleBytes(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return Le64(bits);
}

TEST(DbaseValues, DoublesAreTheShortestOf15To17DigitsThatReadBack) {
    ExpectForms({
        {'B', DoubleBytes(0.1), "0.1"},
        {'B', DoubleBytes(1.0 / 3), "0.3333333333333333"},
        {'B', DoubleBytes(0.1 + 0.2), "0.30000000000000004"},
        {'B', DoubleBytes(-0.0), "-0"},
        {'B', DoubleBytes(1e300), "1e+300"},
        {'B', DoubleBytes(std::numeric_limits<double>::quiet_NaN()), "nan"},
        {'B', DoubleBytes(std::numeric_limits<double>::infinity()), "inf"},
        {'B', DoubleBytes(-std::numeric_limits<double>::infinity()), "-inf"},
    });
    for (const double value : {DBL_MAX, -DBL_MIN, 5e-324, 123456.789, -2.5e-8, 9007199254740993.0}) {
        const CellRead read = ReadOnlyCell(0x30, {"B", 'B', 8}, DoubleBytes(value), "");
        ASSERT_TRUE(read.ok);
        EXPECT_EQ(std::strtod(read.text.c_str(), nullptr), value) << read.text;
    }
}

std::string DateTimeBytes(std::uint32_t julian_day, std::uint32_t milliseconds) {
    return Le32(julian_day) + Le32(milliseconds);
}

TEST(DbaseValues, DateTimesAreIsoTextWithTheirMillisecondsWhereSet) {
    const std::uint32_t day = 2461405;  // 2026-12-30
    ExpectForms({
        {'T', DateTimeBytes(day, 0), "2026-12-30T00:00:00"},
        {'T', DateTimeBytes(day, 49500000), "2026-12-30T13:45:00"},
        {'T', DateTimeBytes(day, 45296789), "2026-12-30T12:34:56.789"},
        {'T', DateTimeBytes(day, 45296007), "2026-12-30T12:34:56.007"},
        {'T', DateTimeBytes(day, 86399000), "2026-12-30T23:59:59"},
        {'T', DateTimeBytes(day, 86399499), "2026-12-30T23:59:59.499"},
        // Never rounded into the next day, nor the next year.
        {'T', DateTimeBytes(day, 86399500), "2026-12-30T23:59:59.500"},
        {'T', DateTimeBytes(2451544, 86399500), "1999-12-31T23:59:59.500"},
        {'T', DateTimeBytes(day + 1, 86399999), "2026-12-31T23:59:59.999"},
        {'T', DateTimeBytes(2440588, 1000), "1970-01-01T00:00:01"},
        {'T', DateTimeBytes(2451604, 0), "2000-02-29T00:00:00"},
        {'T', DateTimeBytes(1721426, 0), "0001-01-01T00:00:00"},
        {'T', DateTimeBytes(5373484, 86399000), "9999-12-31T23:59:59"},
        {'T', DateTimeBytes(5373484, 86399999), "9999-12-31T23:59:59.999"},
        // Times the caller refuses: outside the years 1-9999, or past the day.
        {'T', DateTimeBytes(1721425, 0), "julian day 1721425, 0 ms"},
        {'T', DateTimeBytes(5373485, 0), "julian day 5373485, 0 ms"},
        {'T', DateTimeBytes(day, 86400000), "julian day 2461405, 86400000 ms"},
        {'T', DateTimeBytes(0xFFFFFFFFu, 0xFFFFFFFFu), "julian day 4294967295, 4294967295 ms"},
        {'T', DateTimeBytes(0, 0), nullptr},
        {'T', DateTimeBytes(0, 4), nullptr},  // seen in files: a day 0 with a few milliseconds
        {'T', "        ", nullptr},
    });
}

TEST(DbaseValues, NullFlagBitsFollowVarcharBitsInFieldOrder) {
    // V takes bit 0 (whether its value fills it), nullable N bit 1, nullable
    // C bit 2; the V and the C field give no value either way.
    const std::vector<TableField> fields{
        {"V", 'V', 3}, {"N", 'N', 2, 0, 0x02}, {"C", 'C', 2, 0, 0x02}, {"_NullFlags", '0', 1, 0, 0x01}};
    const std::string file = BuildTable(0x30, fields, {" abc 1xy\x01", " abc 2xy\x02", " abc 3xy\x04"});
    DbaseLayout layout;
    std::vector<DbaseWarning> warnings;
    DbaseError error;
    ASSERT_TRUE(ReadDbaseLayout(file, layout, warnings, error)) << error.message;
    ASSERT_EQ(layout.fields.size(), 3u);  // _NullFlags is no data field
    DbaseReader reader(file, layout);
    DbaseRecord record;
    const DbaseCellState kValue = DbaseCellState::kValue, kMissing = DbaseCellState::kMissing;
    const DbaseCellState expected[3][2] = {{kValue, kValue}, {kMissing, kValue}, {kValue, kMissing}};
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(reader.ReadRecord(i, record, error)) << error.message;
        EXPECT_EQ(record.cell(0).state, DbaseCellState::kNotRead);
        EXPECT_EQ(record.cell(1).state, expected[i][0]) << i;
        EXPECT_EQ(record.cell(2).state, expected[i][1]) << i;
    }
}

std::string Blocks(std::size_t count) { return std::string(512 * count, '\0'); }

std::string FoxProMemoFile(std::uint16_t block_size, const std::string& body) {
    std::string file = Blocks(1);
    file[6] = static_cast<char>(block_size >> 8);
    file[7] = static_cast<char>(block_size & 0xFF);
    return file + body;
}

std::string Dbase4MemoFile(std::uint16_t block_size, const std::string& body) {
    std::string file(block_size, '\0');
    Put16(file, 20, block_size);
    return file + body;
}

enum class Outcome { kText, kMissing, kRefusedInMemo, kRefusedInTable };

TEST(DbaseMemos, AreReadInEachFormAndRefusedWhereTheyPointOutside) {
    const std::string text_memo = std::string("\0\0\0\x01", 4) + std::string("\0\0\0\x09", 4) + "two\r\nrows";
    const std::string lead("\xFF\xFF\x08\x00", 4);
    std::string long_memo;
    for (int i = 0; long_memo.size() < 70000; ++i) long_memo += std::to_string(i) + " ";
    const std::string step_memo = long_memo.substr(0, 5000);
    using O = Outcome;
    const struct {
        const char* name;
        unsigned char version;
        std::string block;  // the record's bytes of the memo field
        std::string memo_file;
        Outcome outcome;
        const char* text;               // kText: the memo's text
        std::size_t offset;             // a refusal's offset
        const char* warning = nullptr;  // the start of the reader's warning, at block 1 of the memo file
    } cases[] = {
        {"III to its 0x1A", 0x83, "         1", Blocks(1) + "line\r\nnext\x1A\x1A junk", O::kText,
         "line\r\nnext", 0},
        {"III to the file's end", 0x83, "0000000001", Blocks(1) + "no end", O::kText, "no end", 0,
         "field NOTE of record 1: the memo at block 1 has no end mark (0x1A): it is read to the memo file's "
         "end"},
        // Read a step and a window of the memo file at a time.
        {"III longer than a step", 0x83, "         1", Blocks(1) + step_memo + "\x1A", O::kText,
         step_memo.c_str(), 0},
        {"III longer than a window", 0x83, "         1", Blocks(1) + long_memo + "\x1A" + long_memo, O::kText,
         long_memo.c_str(), 0},
        {"III blank block", 0x83, "          ", Blocks(1), O::kMissing, nullptr, 0},
        {"III block past the file", 0x83, "         3", Blocks(2), O::kRefusedInMemo, nullptr, 1024},
        // The field's bytes: the record starts at 65, the field at its byte 1.
        {"III block number no number", 0x83, "       1x ", Blocks(2), O::kRefusedInTable, nullptr, 66},
        {"III block number too large", 0x83, "4294967296", Blocks(2), O::kRefusedInTable, nullptr, 66},
        {"III memo file missing", 0x83, "         1", "", O::kRefusedInMemo, nullptr, 0},
        {"IV with its lead", 0x8B, "         2",
         Dbase4MemoFile(64, std::string(64, 'z') + lead + Le32(12) + "memo"), O::kText, "memo", 0},
        {"IV as Perl's XBase writes it", 0x84, "         1", Dbase4MemoFile(512, lead + Le32(12) + "memo"),
         O::kText, "memo", 0},
        {"IV longer than a window", 0x8B, "         1",
         Dbase4MemoFile(512, lead + Le32(static_cast<std::uint32_t>(long_memo.size() + 8)) + long_memo),
         O::kText, long_memo.c_str(), 0},
        {"IV without a lead: the III form", 0x8B, "         1", Dbase4MemoFile(512, "old form\x1A"), O::kText,
         "old form", 0},
        {"IV length past the file", 0x8B, "         1", Dbase4MemoFile(512, lead + Le32(13) + "memo"),
         O::kRefusedInMemo, nullptr, 516},
        {"IV length within its lead", 0x8B, "         1", Dbase4MemoFile(512, lead + Le32(7) + "memo"),
         O::kRefusedInMemo, nullptr, 516},
        {"IV header cut off", 0x8B, "         1", std::string(21, '\0'), O::kRefusedInMemo, nullptr, 21},
        {"FoxPro", 0xF5, "         8", FoxProMemoFile(64, text_memo), O::kText, "two\r\nrows", 0},
        {"FoxPro length past the file", 0xF5, "         8", FoxProMemoFile(64, text_memo.substr(0, 16)),
         O::kRefusedInMemo, nullptr, 516},
        {"FoxPro lead cut off", 0xF5, "         8", FoxProMemoFile(64, text_memo.substr(0, 4)),
         O::kRefusedInMemo, nullptr, 512},
        {"FoxPro block in the header", 0xF5, "         7", FoxProMemoFile(64, text_memo), O::kRefusedInMemo,
         nullptr, 448},
        // Found by the fuzz target: the offset was past the memo file's end.
        {"FoxPro block in the header of a short file", 0xF5, "         7",
         FoxProMemoFile(64, "").substr(0, 100), O::kRefusedInMemo, nullptr, 100},
        {"FoxPro block size 0", 0xF5, "         8", FoxProMemoFile(0, text_memo), O::kRefusedInMemo, nullptr,
         6},
        {"Visual FoxPro 4-byte block", 0x30, Le32(8), FoxProMemoFile(64, text_memo), O::kText, "two\r\nrows",
         0},
        {"Visual FoxPro block 0", 0x30, Le32(0), FoxProMemoFile(64, text_memo), O::kMissing, nullptr, 0},
    };
    for (const auto& c : cases) {
        const TableField field{"NOTE", 'M', static_cast<unsigned>(c.block.size())};
        const CellRead read = ReadOnlyCell(c.version, field, c.block, c.memo_file);
        if (c.outcome == Outcome::kText || c.outcome == Outcome::kMissing) {
            ASSERT_TRUE(read.ok) << c.name << ": " << read.error.message;
            EXPECT_EQ(read.state, c.text ? DbaseCellState::kValue : DbaseCellState::kMissing) << c.name;
            EXPECT_EQ(read.text, c.text ? c.text : "") << c.name;
            ASSERT_EQ(read.warnings.size(), c.warning ? 1u : 0u) << c.name;
            if (c.warning != nullptr) {
                EXPECT_EQ(read.warnings[0].message.rfind(c.warning, 0), 0u) << read.warnings[0].message;
                EXPECT_TRUE(read.warnings[0].in_memo_file);
                EXPECT_EQ(read.warnings[0].offset, 512u);
            }
            continue;
        }
        ASSERT_FALSE(read.ok) << c.name;
        EXPECT_EQ(read.error.offset, c.offset) << c.name << ": " << read.error.message;
        EXPECT_EQ(read.error.in_memo_file, c.outcome == Outcome::kRefusedInMemo) << c.name;
        EXPECT_EQ(read.error.message.rfind("field NOTE of record 1: ", 0), 0u) << read.error.message;
        EXPECT_EQ(read.error.field, 0u) << c.name;
    }
}

// Found by the fuzz target: a message quoted a NUL byte of the file, which
// it shows escaped as it is printed.
TEST(DbaseMemos, MessagesShowTheFilesControlBytesEscaped) {
    const CellRead read = ReadOnlyCell(0x83, {"NO\x1BTE", 'M', 10},
                                       std::string("   1\0\x7F"
                                                   "2   ",
                                                   10),
                                       std::string(1024, '\0'));
    ASSERT_FALSE(read.ok);
    EXPECT_EQ(ShownText(read.error.message)
                  .rfind("field NO\\x1BTE of record 1: the memo block number \"1\\x00\\x7F2\"", 0),
              0u)
        << ShownText(read.error.message);
}

TEST(DbaseRecords, DeletedOnesArePassedOverAndOddFlagsReadAsKept) {
    const std::string file =
        BuildTable(0x03, {{"N", 'C', 1}}, {" a", "*b", std::string("\0c", 2), "xd", " e"});
    DbaseLayout layout;
    std::vector<DbaseWarning> warnings;
    DbaseError error;
    ASSERT_TRUE(ReadDbaseLayout(file, layout, warnings, error)) << error.message;
    DbaseReader reader(file, layout);
    DbaseRecord record;
    std::string read;
    while (reader.Next(record, error) == DbaseReader::Status::kRecord) read += record.cell(0).text;
    EXPECT_EQ(read, "acde");
    EXPECT_EQ(reader.deleted_count(), 1u);
    // Told once, at the first such record.
    ASSERT_EQ(reader.warnings().size(), 1u);
    EXPECT_EQ(reader.warnings()[0].offset, layout.header_length + 2 * layout.record_length);
    EXPECT_NE(reader.warnings()[0].message.find("record 3 starts with the byte 0x00"), std::string::npos);
    EXPECT_FALSE(reader.ReadRecord(5, record, error));
}

}  // namespace
}  // namespace dbfmt_cli
