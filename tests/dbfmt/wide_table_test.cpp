// WideTable: DbFormatter's files and results for every table a host can
// build, and the same operations on up to 255 fields.
#include "table/wide_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dbfmt.h"
#include "fault_memory.h"
#include "temp_files.h"
#include "writer_tables.h"

namespace {

using dbfmt::WideTable;
using dbfmt_test::BlocksHeld;
using dbfmt_test::ReadFile;
using dbfmt_test::TempDir;

constexpr int kMost = dbfmt::kWideTableMaxFields;

// The three files of table, written into dir under stem.
template <class Table>
std::vector<std::string> FilesOf(Table& table, const TempDir& dir, const std::string& stem) {
    const std::string dbf = dir.File(stem + ".dbf"), csv = dir.File(stem + ".csv"),
                      txt = dir.File(stem + ".txt");
    EXPECT_EQ(table.WriteDbase(dbf.c_str()), DBFMT_OK);
    EXPECT_EQ(table.WriteDelimited(csv.c_str()), DBFMT_OK);
    EXPECT_EQ(table.WriteColumns(txt.c_str()), DBFMT_OK);
    return {ReadFile(dbf), ReadFile(csv), ReadFile(txt)};
}

// 64 fields of every type, widths and decimals a host set on some.
template <class Table>
void FillSixtyFour(Table& t) {
    static const double number = -2.5;
    static const char flag = 1;
    for (int i = 0; i < DBFMT_MAX_FIELDS; ++i)
        ASSERT_EQ(t.AddField("CDFLNT"[i % 6], ("FIELD_" + std::to_string(i)).c_str()), DBFMT_OK);
    std::vector<int> letters;
    std::vector<const void*> values;
    for (int i = 0; i < DBFMT_MAX_FIELDS; ++i) {
        const char type = "CDFLNT"[i % 6];
        letters.push_back(type);
        values.push_back(type == 'F' || type == 'N' ? static_cast<const void*>(&number)
                         : type == 'L'              ? static_cast<const void*>(&flag)
                         : type == 'C'              ? static_cast<const void*>("a, \"b\"")
                                                    : static_cast<const void*>("20260102"));
    }
    for (int r = 0; r < 3; ++r) {
        // The host's call: each pair passed in the list.
        t.AddRecord(letters[0], values[0], letters[1], values[1], letters[2], values[2], letters[3],
                    values[3], letters[4], values[4], letters[5], values[5], 0);
    }
    t.fieldWidths[0] = 300;
    t.fieldWidths[4] = 3;
    t.fieldDecimals[4] = 7;
}

TEST(WideTable, WritesTheFilesAndFiguresOfDbFormatter) {
    TempDir dir;
    using Fill = void (*)(DbFormatter&);
    using WideFill = void (*)(WideTable&);
    const struct {
        const char* what;
        Fill host;
        WideFill wide;
    } tables[] = {
        {"road", writer_tables::FillRoad<DbFormatter>, writer_tables::FillRoad<WideTable>},
        {"six types", writer_tables::FillAllSixTypes<DbFormatter>, writer_tables::FillAllSixTypes<WideTable>},
        {"world", writer_tables::FillWorld<DbFormatter>, writer_tables::FillWorld<WideTable>},
        {"unknowns", writer_tables::FillUnknowns<DbFormatter>, writer_tables::FillUnknowns<WideTable>},
        {"64 fields", FillSixtyFour<DbFormatter>, FillSixtyFour<WideTable>},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(t.what);
        DbFormatter host;
        WideTable wide;
        t.host(host);
        t.wide(wide);
        ASSERT_EQ(wide.fieldCount, host.fieldCount);
        EXPECT_EQ(wide.recordCount, host.recordCount);
        for (int i = 0; i < host.fieldCount; ++i) {
            EXPECT_EQ(wide.fieldWidths[i], host.fieldWidths[i]) << i;
            EXPECT_EQ(wide.fieldDecimals[i], host.fieldDecimals[i]) << i;
        }
        EXPECT_EQ(FilesOf(wide, dir, "wide"), FilesOf(host, dir, "host"));
    }
}

TEST(WideTable, Holds255FieldsAndRefusesThe256th) {
    const long held = BlocksHeld();
    {
        WideTable table;
        for (int i = 0; i < kMost; ++i)
            ASSERT_EQ(table.AddField('C', ("F" + std::to_string(i)).c_str()), DBFMT_OK);
        EXPECT_EQ(table.AddField('C', "MORE"), DBFMT_TOO_MANY_FIELDS);
        EXPECT_EQ(table.AddField('X', nullptr), DBFMT_TOO_MANY_FIELDS);
        EXPECT_EQ(table.fieldCount, kMost);
        EXPECT_EQ(std::string(table.fieldNames[kMost - 1]), "F254");
        EXPECT_EQ(BlocksHeld(), held + kMost);
    }
    EXPECT_EQ(BlocksHeld(), held) << "the destructor releases every name";
}

// 255 fields of 254 bytes: the longest header and record a dBASE III file
// holds, whose lengths still fit the header's 16 bits.
TEST(WideTable, WritesTheWidestRecord) {
    WideTable table;
    const std::string text(254, 'x');
    std::vector<int> letters(kMost, 'C');
    std::vector<const void*> values(kMost, text.c_str());
    const std::string last(254, 'z');
    values[kMost - 1] = last.c_str();
    for (int i = 0; i < kMost; ++i)
        ASSERT_EQ(table.AddField('C', ("F" + std::to_string(i)).c_str()), DBFMT_OK);
    ASSERT_EQ(table.AddRecordFrom(letters.data(), values.data(), kMost), DBFMT_OK);
    ASSERT_EQ(table.AddRecordFrom(letters.data(), values.data(), kMost), DBFMT_OK);

    TempDir dir;
    const std::vector<std::string> files = FilesOf(table, dir, "t");
    const std::string& dbf = files[0];
    const auto u16 = [&](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(dbf[at]) |
                                     static_cast<unsigned char>(dbf[at + 1]) << 8);
    };
    const std::size_t header = 32 + 32 * kMost + 1, record = 1 + 254 * kMost;
    EXPECT_EQ(u16(8), header);
    EXPECT_EQ(u16(10), record);
    ASSERT_EQ(dbf.size(), header + 2 * record + 1);
    EXPECT_EQ(dbf[header - 1], '\r');
    EXPECT_EQ(dbf.substr(32 + 32 * (kMost - 1), 5), std::string("F254\0", 5));
    EXPECT_EQ(static_cast<unsigned char>(dbf[32 + 32 * (kMost - 1) + 16]), 254u);
    EXPECT_EQ(dbf.substr(header + 2 * record - 254, 254), last);

    const std::string& csv = files[1];
    const std::size_t line_end = csv.find("\r\n");
    EXPECT_EQ(csv.substr(line_end - 5, 5), ",F254");
    EXPECT_EQ(csv.size(), line_end + 2 + 2 * (kMost * 255 - 1 + 2));
    EXPECT_EQ(csv.substr(csv.size() - 257), "," + last + "\r\n");
}

// AddRecordFrom takes the pairs that AddRecord takes in its list, with the
// same results: the record stays where a pair is refused.
TEST(WideTable, AddRecordFromArraysIsTheListsCall) {
    static const double qty = 12.5;
    static const char yes = 1;
    WideTable listed, arrays;
    for (WideTable* t : {&listed, &arrays}) {
        writer_tables::AddFields(*t, {{'C', "NAME"}, {'N', "QTY"}, {'D', "DAY"}, {'L', "OK"}, {'T', "AT"}});
    }
    const struct {
        const char* what;
        std::int32_t result;
        std::vector<int> letters;
        std::vector<const void*> values;
    } cases[] = {
        {"every field", DBFMT_OK, {'C', 'N', 'D', 'L', 'T'}, {"Bolt", &qty, "20261230", &yes, "13450099"}},
        {"missing values",
         DBFMT_OK,
         {'C', 'N', 'D', 'L', 'T'},
         {nullptr, nullptr, nullptr, nullptr, nullptr}},
        {"ended by a letter 0", DBFMT_OK, {'C', 'N', 0}, {"Nut", &qty, nullptr}},
        {"a wrong letter", DBFMT_INVALID, {'C', 'C', 'D'}, {"Washer", "12", "20270101"}},
        {"a newline in a text", DBFMT_INVALID, {'C', 'N'}, {"two\nlines", &qty}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto& l = c.letters;
        const auto& v = c.values;
        // The list as a host passes it: the pairs, then a 0 after the last.
        const std::int32_t by_list =
            l.size() == 5   ? listed.AddRecord(l[0], v[0], l[1], v[1], l[2], v[2], l[3], v[3], l[4], v[4])
            : l.size() == 3 ? listed.AddRecord(l[0], v[0], l[1], v[1], l[2], v[2], 0)
                            : listed.AddRecord(l[0], v[0], l[1], v[1], 0);
        EXPECT_EQ(by_list, c.result);
        EXPECT_EQ(arrays.AddRecordFrom(l.data(), v.data(), l.size()), c.result);
        ASSERT_EQ(arrays.recordCount, listed.recordCount);
        EXPECT_STREQ(arrays.currentRecord->text, listed.currentRecord->text);
    }
    for (int i = 0; i < listed.fieldCount; ++i) {
        EXPECT_EQ(arrays.fieldWidths[i], listed.fieldWidths[i]) << i;
        EXPECT_EQ(arrays.fieldDecimals[i], listed.fieldDecimals[i]) << i;
    }
    // A count short of the fields ends the list there.
    const int letters[] = {'C', 'N'};
    const void* values[] = {"Cap", &qty};
    ASSERT_EQ(arrays.AddRecordFrom(letters, values, 1), DBFMT_OK);
    EXPECT_STREQ(arrays.currentRecord->text, "Cap\n");
}

}  // namespace
