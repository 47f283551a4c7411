// WriteDbase, byte for byte: header, descriptors, terminator, records and
// end byte for the tables whose columns stress the layout.
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "dbfmt.h"
#include "temp_files.h"
#include "writer_tables.h"

namespace {

using dbfmt_test::ReadFile;
using dbfmt_test::TempDir;

std::string Little(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

struct Descriptor {
    std::string name;  // as it stands in the file, at most 10 bytes
    char type;
    unsigned length;
    unsigned decimals;
};

// The file a table should give.  Bytes 1 to 3 (the date of last update)
// are left 0 here and cleared in the written file: DateIsTodaysLocalDate
// checks them.
std::string ExpectedFile(const std::vector<Descriptor>& fields, unsigned record_length,
                         const std::vector<std::string>& records) {
    std::string file(1, '\x03');
    file += std::string(3, '\0');
    file += Little(static_cast<std::uint32_t>(records.size()), 4);
    file += Little(static_cast<std::uint32_t>(32 * fields.size() + 33), 2);
    file += Little(record_length, 2);
    file += std::string(20, '\0');
    for (const Descriptor& d : fields) {
        std::string bytes(32, '\0');
        bytes.replace(0, d.name.size(), d.name);
        bytes[11] = d.type;
        bytes[16] = static_cast<char>(d.length);
        bytes[17] = static_cast<char>(d.decimals);
        file += bytes;
    }
    file += '\x0D';
    for (const std::string& r : records) file += r;
    file += '\x1A';
    return file;
}

std::string WrittenWithoutDate(DbFormatter& table, const TempDir& dir) {
    const std::string path = dir.File("t.dbf");
    EXPECT_EQ(table.WriteDbase(path.c_str()), DBFMT_OK);
    std::string file = ReadFile(path);
    if (file.size() >= 4) file.replace(1, 3, std::string(3, '\0'));
    return file;
}

struct DbaseCase {
    const char* name;
    std::function<void(DbFormatter&)> build;
    std::vector<Descriptor> fields;
    unsigned record_length;
    std::vector<std::string> records;
};

void PrintTo(const DbaseCase& c, std::ostream* os) { *os << c.name; }

class DbaseLayoutTest : public testing::TestWithParam<DbaseCase> {};

TEST_P(DbaseLayoutTest, WritesExactBytes) {
    const DbaseCase& c = GetParam();
    TempDir dir;
    DbFormatter table;
    c.build(table);
    EXPECT_EQ(WrittenWithoutDate(table, dir), ExpectedFile(c.fields, c.record_length, c.records));
}

using writer_tables::AddFields;
using writer_tables::k12_25;
using writer_tables::k1_5;
using writer_tables::kFalse;
using writer_tables::kTrue;

const double k2 = 2.0, k12 = 12.0, kMinus3 = -3.0, k10_5 = 10.5, k1_25 = 1.25, kMinus10_5 = -10.5,
             k1234_5 = 1234.5, k0_12345 = 0.12345, k8192_7 = 8192.7, k2207_01 = 2207.01, k4780_17 = 4780.17,
             k282_76 = 282.76, k2_5 = 2.5, k1e_5 = 1e-5, k1e20 = 1e20, k1_5e20 = 1.5e20, k1e300 = 1e300,
             kMinus2_5e_7 = -2.5e-7, k1e_10 = 1e-10, k1_23e15 = 1.23456789012345e15, k1e19 = 1e19,
             k2_5e_7 = 2.5e-7, k2_2e17 = 2.22222222222222e17, kMinus0_5 = -0.5;

const std::string k300 = std::string(254, 'a') + std::string(46, 'b');

INSTANTIATE_TEST_SUITE_P(
    Tables, DbaseLayoutTest,
    testing::Values(
        DbaseCase{"Road",
                  writer_tables::FillRoad<DbFormatter>,
                  {{"NAME", 'C', 4, 0}, {"QTY", 'N', 5, 2}, {"DAY", 'D', 8, 0}},
                  18,
                  {" Bolt 1.5020261230", " Nut 12.2520270115"}},
        // Every number fits its field padded to the column's decimal count.
        DbaseCase{
            "WorldMixedColumn",
            writer_tables::FillWorld<DbFormatter>,
            {{"AREA", 'N', 20, 11}, {"NAME", 'C', 7, 0}},
            28,
            {" 10036042.97678730000Canada ", "        0.12345678901Fiji   ", "      -17.50000000000Nowhere"}},
        // inf, -inf and nan are blank (missing to every reader); a missing
        // logical is "?", also in a column that no value reached.
        DbaseCase{"NonFiniteAndUnknownLogicals",
                  writer_tables::FillUnknowns<DbFormatter>,
                  {{"QTY", 'N', 4, 1}, {"OK", 'L', 1, 0}, {"NEVER", 'L', 1, 0}},
                  7,
                  {"     T?", "     ??", "     ??", "  2.5F?"}},
        // Names cut to 10 (a time's to 7 plus TM9, typed C), byte for
        // byte; "F" and "N" carry their decimal counts; "D" and "T"
        // values longer than 8 keep their first 8.
        DbaseCase{"AllSixTypes",
                  writer_tables::FillAllSixTypes<DbFormatter>,
                  {{"DESCRIPTIO", 'C', 4, 0},
                   {"DAY", 'D', 8, 0},
                   {"RATE", 'F', 5, 2},
                   {"ok", 'L', 1, 0},
                   {"QTY", 'N', 5, 2},
                   {"TIMETM9", 'C', 8, 0},
                   {"TIMESTATM9", 'C', 8, 0},
                   {"ATTM9", 'C', 8, 0}},
                  48,
                  {" Bolt20261230 1.50T 1.50134530992026123000000001",
                   " Nut 2027011512.25F12.25235959990000000012000000"}},
        // Whole numbers lose their point, in a field one wider than they.
        DbaseCase{"WholeNumbers",
                  [](DbFormatter& t) {
                      AddFields(t, {{'N', "QTY"}});
                      t.AddRecord('N', &k12);
                      t.AddRecord('N', &kMinus3);
                  },
                  {{"QTY", 'N', 3, 0}},
                  4,
                  {"  12", "  -3"}},
        // A column is as wide as its numbers padded to its decimal count.
        DbaseCase{"PaddedNumbersFitTheirField",
                  [](DbFormatter& t) {
                      AddFields(t, {{'N', "A"}, {'N', "B"}});
                      t.AddRecord('N', &k10_5, 'N', &kMinus10_5);
                      t.AddRecord('N', &k1_25, 'N', &k1_25);
                  },
                  {{"A", 'N', 5, 2}, {"B", 'N', 6, 2}},
                  12,
                  {" 10.50-10.50", "  1.25  1.25"}},
        DbaseCase{"MixedMagnitudes",
                  [](DbFormatter& t) {
                      AddFields(t, {{'N', "QTY"}});
                      t.AddRecord('N', &k1234_5);
                      t.AddRecord('N', &k0_12345);
                  },
                  {{"QTY", 'N', 10, 5}},
                  11,
                  {" 1234.50000", "    0.12345"}},
        // A fraction's binary noise (8192.7's renders as 0.700000000001,
        // 2207.01's as 0.0100000000002) adds no decimals: the stored
        // text's own count is the most.
        DbaseCase{"MoneyDecimals",
                  [](DbFormatter& t) {
                      AddFields(t, {{'F', "RATE"}, {'N', "AMOUNT"}});
                      t.AddRecord('F', &k8192_7, 'N', &k2207_01);
                      t.AddRecord('F', &k4780_17, 'N', &k282_76);
                  },
                  {{"RATE", 'F', 7, 2}, {"AMOUNT", 'N', 7, 2}},
                  15,
                  {" 8192.702207.01", " 4780.17 282.76"}},
        // Numbers stored in exponent form are written in point form, their
        // digits moved exactly; a point form longer than a field keeps the
        // exponent text.
        DbaseCase{"ExponentForms",
                  [](DbFormatter& t) {
                      AddFields(t, {{'N', "SMALL"}, {'F', "LARGE"}, {'N', "HUGE"}});
                      t.AddRecord('N', &k1e_5, 'F', &k1e20, 'N', &k1e300);
                      t.AddRecord('N', &k2_5, 'F', &k1_5e20, 'N', &k2);
                  },
                  {{"SMALL", 'N', 7, 5}, {"LARGE", 'F', 21, 0}, {"HUGE", 'N', 6, 0}},
                  35,
                  {" 0.000011000000000000000000001e+300", " 2.50000150000000000000000000     2"}},
        // Point forms padded like any number, their field as wide as that.
        DbaseCase{
            "NegativeExponents",
            [](DbFormatter& t) {
                AddFields(t, {{'N', "P"}});
                t.AddRecord('N', &kMinus2_5e_7);
                t.AddRecord('N', &k1e_10);
                t.AddRecord('N', &k1_23e15);
            },
            {{"P", 'N', 27, 10}},
            28,
            {"               -0.0000002500", "                0.0000000001", " 1234567890123450.0000000000"}},
        // Widths and decimal counts a host set: a number is the same
        // number or stars, never cut.  Its point form gets the zeros that
        // fit; a whole number without them loses its point, a number below
        // 1 its leading 0 where the field needs that room; an exponent
        // text beyond the point form's 254 characters is kept where it
        // fits.  No form fits 1e20 (21 digits) in 19, 1e19 (20) in 19 or
        // 0.00000025 in 6: stars, a missing value to readers.
        DbaseCase{"HostSetFigures",
                  [](DbFormatter& t) {
                      AddFields(t, {{'N', "A"}, {'N', "B"}, {'N', "C"}, {'N', "D"}, {'N', "E"}, {'N', "F"},
                                    {'F', "G"}, {'N', "H"}, {'N', "I"}, {'N', "J"}});
                      t.AddRecord('N', &k1e20, 'N', &k1e19, 'N', &k2_5e_7, 'N', &k2_2e17, 'N', &k2_5, 'N',
                                  &kMinus0_5, 'F', &k12, 'N', &k1e300, 'N', &k1e20, 'N', &k1e20);
                      const std::uint16_t widths[] = {19, 19, 6, 18, 4, 3, 2, 6, 19, 23};
                      const std::uint16_t decimals[] = {30, 15, 30, 0, 3, 1, 1, 2, 15, 30};
                      for (int i = 0; i < 10; ++i) {
                          t.fieldWidths[i] = widths[i];
                          t.fieldDecimals[i] = decimals[i];
                      }
                  },
                  {{"A", 'N', 19, 30},
                   {"B", 'N', 19, 15},
                   {"C", 'N', 6, 30},
                   {"D", 'N', 18, 0},
                   {"E", 'N', 4, 3},
                   {"F", 'N', 3, 1},
                   {"G", 'F', 2, 1},
                   {"H", 'N', 6, 2},
                   {"I", 'N', 19, 15},
                   {"J", 'N', 23, 30}},
                  120,
                  {" " + std::string(19 + 19 + 6, '*') + "2222222222222220002.50-.5121e+300" + std::string(19, '*') +
                   "100000000000000000000.0"}},
        DbaseCase{"TextCutTo254",
                  [](DbFormatter& t) {
                      AddFields(t, {{'C', "LONG"}, {'C', "NEXT"}});
                      t.AddRecord('C', k300.c_str(), 'C', "z");
                  },
                  {{"LONG", 'C', 254, 0}, {"NEXT", 'C', 1, 0}},
                  256,
                  {" " + std::string(254, 'a') + "z"}},
        DbaseCase{"EmptyTextColumn",
                  [](DbFormatter& t) {
                      AddFields(t, {{'C', "EMPTY"}, {'C', "X"}});
                      t.AddRecord('C', "", 'C', "x");
                      t.AddRecord('C', "", 'C', "");
                  },
                  {{"EMPTY", 'C', 1, 0}, {"X", 'C', 1, 0}},
                  3,
                  {"  x", "   "}},
        // Missing values are spaces, also in number, date and logical fields,
        // and in a field defined after the record was added.
        DbaseCase{"FewerValuesThanFields",
                  [](DbFormatter& t) {
                      AddFields(t, {{'C', "NAME"}, {'N', "QTY"}, {'D', "DAY"}, {'L', "OK"}});
                      t.AddRecord('C', "Nut", 0);
                      t.AddRecord('C', "Bolt", 'N', &k1_5, 'D', "20261230", 'L', &kTrue);
                      t.AddRecord(0);
                      AddFields(t, {{'C', "LATE"}});
                      t.AddRecord('C', "ab", 'N', &k2, 'D', "20270101", 'L', &kFalse, 'C', "late");
                  },
                  {{"NAME", 'C', 4, 0},
                   {"QTY", 'N', 3, 1},
                   {"DAY", 'D', 8, 0},
                   {"OK", 'L', 1, 0},
                   {"LATE", 'C', 4, 0}},
                  21,
                  // A missing logical is "?", the mark readers take for unknown.
                  {" Nut " + std::string(11, ' ') + "?    ", " Bolt1.520261230T    ",
                   std::string(16, ' ') + "?    ", " ab  2.020270101Flate"}},
        // The dBASE file is binary: a newline in a name stays one byte.
        DbaseCase{"NameWithNewline",
                  [](DbFormatter& t) {
                      AddFields(t, {{'C', "A\nB"}});
                      t.AddRecord('C', "v");
                  },
                  {{"A\nB", 'C', 1, 0}},
                  2,
                  {" v"}},
        // No records: every field has length 1 (readers refuse 0), the
        // record length 1 + n.
        DbaseCase{"NoRecords",
                  [](DbFormatter& t) {
                      AddFields(t, {{'C', "NAME"}, {'N', "QTY"}, {'D', "DAY"}, {'T', "AT"}});
                  },
                  {{"NAME", 'C', 1, 0}, {"QTY", 'N', 1, 0}, {"DAY", 'D', 1, 0}, {"ATTM9", 'C', 1, 0}},
                  5,
                  {}},
        // Columns that only missing values reached have length 1 and a space.
        DbaseCase{"OnlyMissingValues",
                  [](DbFormatter& t) {
                      AddFields(t, {{'C', "NAME"}, {'N', "QTY"}, {'L', "OK"}, {'D', "DAY"}});
                      t.AddRecord('C', "ab", 'N', nullptr, 'L', nullptr, 'D', nullptr);
                      t.AddRecord('C', nullptr, 'N', nullptr, 'L', nullptr, 'D', nullptr);
                  },
                  {{"NAME", 'C', 2, 0}, {"QTY", 'N', 1, 0}, {"OK", 'L', 1, 0}, {"DAY", 'D', 1, 0}},
                  6,
                  {" ab ? ", "    ? "}}),
    [](const testing::TestParamInfo<DbaseCase>& info) { return std::string(info.param.name); });

// 64 values in one call, as a host with a full table passes them.
#define DBFMT_V1(i) 'C', values[i].c_str()
#define DBFMT_V4(i) DBFMT_V1(i), DBFMT_V1(i + 1), DBFMT_V1(i + 2), DBFMT_V1(i + 3)
#define DBFMT_V16(i) DBFMT_V4(i), DBFMT_V4(i + 4), DBFMT_V4(i + 8), DBFMT_V4(i + 12)
#define DBFMT_V64 DBFMT_V16(0), DBFMT_V16(16), DBFMT_V16(32), DBFMT_V16(48)

TEST(WriteDbase, SixtyFourFields) {
    TempDir dir;
    DbFormatter table;
    std::vector<std::string> names, values;
    std::vector<Descriptor> fields;
    std::string record = " ";
    for (int i = 0; i < DBFMT_MAX_FIELDS; ++i) {
        names.push_back("FIELD" + std::to_string(i));
        values.push_back("v" + std::to_string(i));
        ASSERT_EQ(table.AddField('C', names.back().c_str()), DBFMT_OK);
        fields.push_back({names.back(), 'C', static_cast<unsigned>(values.back().size()), 0});
        record += values.back();
    }
    ASSERT_EQ(table.AddRecord(DBFMT_V64), DBFMT_OK);
    // 10 values of 2 characters, 54 of 3.
    const std::string file = WrittenWithoutDate(table, dir);
    EXPECT_EQ(file, ExpectedFile(fields, 1 + 10 * 2 + 54 * 3, {record}));
    EXPECT_EQ(file.substr(8, 2), "\x21\x08");  // 32 * 64 + 33 = 2081
    EXPECT_EQ(file.size(), 34u + 32u * 64u + 183u);
}

#undef DBFMT_V64
#undef DBFMT_V16
#undef DBFMT_V4
#undef DBFMT_V1

struct LocalDay {
    int year, month, day;
};

LocalDay Today() {
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);  // this test runs on one thread
    return {local->tm_year + 1900, local->tm_mon + 1, local->tm_mday};
}

TEST(WriteDbase, DateIsTodaysLocalDate) {
    TempDir dir;
    DbFormatter table;
    AddFields(table, {{'C', "A"}});
    const std::string path = dir.File("t.dbf");
    const LocalDay before = Today();
    ASSERT_EQ(table.WriteDbase(path.c_str()), DBFMT_OK);
    const LocalDay after = Today();
    const std::string file = ReadFile(path);
    ASSERT_GE(file.size(), 4u);
    const LocalDay written{static_cast<unsigned char>(file[1]) + 1900, file[2], file[3]};
    // The write may straddle midnight.
    const bool is_before =
        written.year == before.year && written.month == before.month && written.day == before.day;
    const bool is_after =
        written.year == after.year && written.month == after.month && written.day == after.day;
    EXPECT_TRUE(is_before || is_after) << written.year << "-" << written.month << "-" << written.day;
}

}  // namespace
