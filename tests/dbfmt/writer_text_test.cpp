// WriteDelimited and WriteColumns, byte for byte: each table below is
// written as both text files, since the two share their walk and display
// forms and differ only in how a line is put together.
#include <gtest/gtest.h>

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

// Every line of both files ends with CR LF, on every platform.
std::string Lines(const std::vector<std::string>& lines) {
    std::string file;
    for (const std::string& line : lines) file += line + "\r\n";
    return file;
}

// A cell: the text, then spaces up to width; a longer text is not cut.
std::string Cell(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

struct TextCase {
    const char* name;
    std::function<void(DbFormatter&)> build;
    std::string delimited;
    std::string columns;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class TextFilesTest : public testing::TestWithParam<TextCase> {};

TEST_P(TextFilesTest, WritesExactBytes) {
    const TextCase& c = GetParam();
    TempDir dir;
    DbFormatter table;
    c.build(table);
    const std::string csv = dir.File("t.csv"), txt = dir.File("t.txt");
    ASSERT_EQ(table.WriteDelimited(csv.c_str()), DBFMT_OK);
    ASSERT_EQ(table.WriteColumns(txt.c_str()), DBFMT_OK);
    EXPECT_EQ(ReadFile(csv), c.delimited);
    EXPECT_EQ(ReadFile(txt), c.columns);
}

using writer_tables::AddFields;
using writer_tables::k12_25;
using writer_tables::k1_5;
using writer_tables::kFalse;
using writer_tables::kTrue;

const double kMinus1_5 = -1.5, k12 = 12.0, kMinus3 = -3.0, k100 = 100.0, k1234_5 = 1234.5, k0_12345 = 0.12345,
             k0_125 = 0.125;
const std::string kHuge = std::string(20000, 'x') + std::string(20000, 'z');
const std::string kText100000 = std::string(65535, 'a') + std::string(34465, 'b');
const std::string kText65536(65536, 'c');  // one past its cell's text

INSTANTIATE_TEST_SUITE_P(
    Tables, TextFilesTest,
    testing::Values(
        TextCase{"Road",
                 writer_tables::FillRoad<DbFormatter>,
                 Lines({"NAME,QTY,DAY", "Bolt,1.50,12/30/2026", "Nut,12.25,01/15/2027"}),
                 Lines({"NAME  QTY    DAY         ", "Bolt  1.50   12/30/2026  ", "Nut   12.25  01/15/2027  "})},
        // "D" and "T" values longer than 8 show their first 8.
        TextCase{"AllSixTypes",
                 writer_tables::FillAllSixTypes<DbFormatter>,
                 Lines({"DESCRIPTION,DAY,RATE,ok,QTY,TIME,TIMESTAMP,AT",
                        "Bolt,12/30/2026,1.50,T,1.50,13:45:30.99,20:26:12.30,00:00:00.01",
                        "Nut,01/15/2027,12.25,F,12.25,23:59:59.99,00:00:00.00,12:00:00.00"}),
                 Lines({Cell("DESCRIPTION", 13) + Cell("DAY", 12) + Cell("RATE", 7) + Cell("ok", 4) +
                            Cell("QTY", 7) + Cell("TIME", 13) + Cell("TIMESTAMP", 13) + Cell("AT", 13),
                        Cell("Bolt", 13) + Cell("12/30/2026", 12) + Cell("1.50", 7) + Cell("T", 4) +
                            Cell("1.50", 7) + Cell("13:45:30.99", 13) + Cell("20:26:12.30", 13) +
                            Cell("00:00:00.01", 13),
                        Cell("Nut", 13) + Cell("01/15/2027", 12) + Cell("12.25", 7) + Cell("F", 4) +
                            Cell("12.25", 7) + Cell("23:59:59.99", 13) + Cell("00:00:00.00", 13) +
                            Cell("12:00:00.00", 13)})},
        // Every width 0: names plus 2, a date's cell at least 4, a time's 5.
        TextCase{"NoRecords",
                 [](DbFormatter& t) {
                     AddFields(t, {{'C', "NAME"}, {'D', "D"}, {'T', "T"}, {'D', "LONGDATE"}, {'N', "Q"}, {'L', "FLAG"}});
                 },
                 Lines({"NAME,D,T,LONGDATE,Q,FLAG"}),
                 Lines({Cell("NAME", 6) + Cell("D", 4) + Cell("T", 5) + Cell("LONGDATE", 10) + Cell("Q", 3) +
                        Cell("FLAG", 6)})},
        TextCase{"OneField",
                 [](DbFormatter& t) {
                     AddFields(t, {{'C', "A"}});
                     t.AddRecord('C', "x");
                     t.AddRecord('C', "yz");
                 },
                 Lines({"A", "x", "yz"}), Lines({"A   ", "x   ", "yz  "})},
        // Quotes only around a text holding a comma or CR, or beginning with a
        // quote; inner quotes doubled.  Everything else, quotes inside a text
        // and spaces included, is written as it is.  Column files never quote.
        TextCase{"QuotedOnlyWhereNeeded",
                 [](DbFormatter& t) {
                     AddFields(t, {{'C', "NAME, FULL"}, {'C', "V"}, {'D', "DAY"}});
                     t.AddRecord('C', "Hinge \"Heavy\", 100 mm", 'C', "Wood screw 2\" brass", 'D', "2026,230");
                     t.AddRecord('C', "\"quoted", 'C', " spaced ", 'D', "\"0261230");
                     t.AddRecord('C', "cr\rinside", 'C', "", 'D', "20261230");
                     t.AddRecord('C', "abcdefghij,lmnopqr", 'C', "abcdefghijk\rmnop", 'D', "20261230");
                 },
                 Lines({"\"NAME, FULL\",V,DAY", "\"Hinge \"\"Heavy\"\", 100 mm\",Wood screw 2\" brass,\",2/30/2026\"",
                        "\"\"\"quoted\", spaced ,12/30/\"026", "\"cr\rinside\",,12/30/2026", "\"abcdefghij,lmnopqr\",\"abcdefghijk\rmnop\",12/30/2026"}),
                 Lines({Cell("NAME, FULL", 23) + Cell("V", 21) + Cell("DAY", 12),
                        Cell("Hinge \"Heavy\", 100 mm", 23) + Cell("Wood screw 2\" brass", 21) + Cell(",2/30/2026", 12),
                        Cell("\"quoted", 23) + Cell(" spaced ", 21) + Cell("12/30/\"026", 12),
                        Cell("cr\rinside", 23) + Cell("", 21) + Cell("12/30/2026", 12),
                        Cell("abcdefghij,lmnopqr", 23) + Cell("abcdefghijk\rmnop", 21) + Cell("12/30/2026", 12)})},
        TextCase{"EmptyTextValues",
                 [](DbFormatter& t) {
                     AddFields(t, {{'C', "E"}, {'C', "X"}});
                     t.AddRecord('C', "", 'C', "a");
                     t.AddRecord('C', "", 'C', "");
                 },
                 Lines({"E,X", ",a", ","}), Lines({"E  X  ", "   a  ", "      "})},
        // Missing values are empty and still get their commas and cells; a
        // missing date or time has an empty display form, its cell measured on it.
        TextCase{"FewerValuesThanFields",
                 [](DbFormatter& t) {
                     AddFields(t, {{'C', "NAME"}, {'N', "QTY"}, {'D', "DAY"}, {'T', "AT"}, {'L', "OK"}});
                     t.AddRecord('C', "Nut", 0);
                     t.AddRecord('C', "Bolt", 'N', &k1_5, 'D', "20261230", 'T', "13453099", 'L', &kTrue);
                 },
                 Lines({"NAME,QTY,DAY,AT,OK", "Nut,,,,", "Bolt,1.5,12/30/2026,13:45:30.99,T"}),
                 Lines({Cell("NAME", 6) + Cell("QTY", 5) + Cell("DAY", 12) + Cell("AT", 13) + Cell("OK", 4),
                        Cell("Nut", 6) + Cell("", 5) + Cell("", 5) + Cell("", 4) + Cell("", 4),
                        Cell("Bolt", 6) + Cell("1.5", 5) + Cell("12/30/2026", 12) + Cell("13:45:30.99", 13) +
                            Cell("T", 4)})},
        // Negative numbers get the zeros of their magnitude; whole numbers lose the point.
        TextCase{"Numbers",
                 [](DbFormatter& t) {
                     AddFields(t, {{'N', "QTY"}, {'F', "W"}});
                     t.AddRecord('N', &k1_5, 'F', &k12);
                     t.AddRecord('N', &k12_25, 'F', &kMinus3);
                     t.AddRecord('N', &kMinus1_5, 'F', &k100);
                 },
                 Lines({"QTY,W", "1.50,12", "12.25,-3", "-1.50,100"}),
                 Lines({"QTY    W     ", "1.50   12    ", "12.25  -3    ", "-1.50  100   "})},
        // Every number fits its cell padded to its column's decimal count.
        TextCase{"PaddedNumbersFitTheirCells",
                 [](DbFormatter& t) {
                     AddFields(t, {{'N', "QTY"}, {'N', "Q"}, {'C', "NEXT"}});
                     t.AddRecord('N', &k1234_5, 'N', &k1234_5, 'C', "a");
                     t.AddRecord('N', &k0_12345, 'N', &k0_125, 'C', "b");
                 },
                 Lines({"QTY,Q,NEXT", "1234.50000,1234.500,a", "0.12345,0.125,b"}),
                 Lines({Cell("QTY", 12) + Cell("Q", 10) + Cell("NEXT", 6),
                        Cell("1234.50000", 12) + Cell("1234.500", 10) + Cell("a", 6),
                        Cell("0.12345", 12) + Cell("0.125", 10) + Cell("b", 6)})},
        TextCase{"WorldMixedColumn",
                 writer_tables::FillWorld<DbFormatter>,
                 Lines({"AREA,NAME", "10036042.97678730000,Canada", "0.12345678901,Fiji", "-17.50000000000,Nowhere"}),
                 Lines({Cell("AREA", 22) + Cell("NAME", 9), Cell("10036042.97678730000", 22) + Cell("Canada", 9),
                        Cell("0.12345678901", 22) + Cell("Fiji", 9), Cell("-17.50000000000", 22) + Cell("Nowhere", 9)})},
        // Widths and decimal counts a host set: numbers are read whole
        // (a number cut would be another number), padded to the decimal
        // count, a longer one followed by its cell gap; texts are cut at
        // the width.
        TextCase{"HostSetFiguresKeepNumbersWhole",
                 [](DbFormatter& t) {
                     static const double k2_5e_7 = 2.5e-7, k2_5 = 2.5, k2_2e17 = 2.22222222222222e17;
                     AddFields(t, {{'N', "P"}, {'N', "Q"}, {'N', "R"}, {'C', "S"}});
                     t.AddRecord('N', &k2_5e_7, 'N', &k2_5, 'N', &k2_2e17, 'C', "abcdef");
                     const std::uint16_t widths[] = {6, 1, 18, 3}, decimals[] = {30, 3, 0, 0};
                     for (int i = 0; i < 4; ++i) {
                         t.fieldWidths[i] = widths[i];
                         t.fieldDecimals[i] = decimals[i];
                     }
                 },
                 Lines({"P,Q,R,S", "2.5e-07,2.500,2.22222222222222e+17,abc"}),
                 Lines({Cell("P", 8) + Cell("Q", 3) + Cell("R", 20) + Cell("S", 5),
                        "2.5e-07  2.500  2.22222222222222e+17  abc  "})},
        // The text files show non-finite numbers as stored and a missing
        // logical as empty.
        TextCase{"NonFiniteAndUnknownLogicals",
                 writer_tables::FillUnknowns<DbFormatter>,
                 Lines({"QTY,OK,NEVER", "inf,T,", "-inf,,", "nan,,", "2.5,F,"}),
                 Lines({Cell("QTY", 6) + Cell("OK", 4) + Cell("NEVER", 7), Cell("inf", 6) + Cell("T", 4) + Cell("", 7),
                        Cell("-inf", 6) + Cell("", 4) + Cell("", 7), Cell("nan", 6) + Cell("", 4) + Cell("", 7),
                        Cell("2.5", 6) + Cell("F", 4) + Cell("", 7)})},
        // In a table of one field an empty or missing value is written "",
        // not as an empty line, which readers skip.
        TextCase{"OneFieldEmptyValues",
                 [](DbFormatter& t) {
                     AddFields(t, {{'C', "A"}});
                     t.AddRecord('C', "");
                     t.AddRecord('C', "x");
                     t.AddRecord('C', nullptr);
                     t.AddRecord(0);
                 },
                 Lines({"A", "\"\"", "x", "\"\"", "\"\""}), Lines({"A  ", "   ", "x  ", "   ", "   "})},
        // So is an empty name, which would leave an empty header line.
        TextCase{"OneFieldEmptyName",
                 [](DbFormatter& t) {
                     AddFields(t, {{'C', ""}});
                     t.AddRecord('C', "x");
                 },
                 Lines({"\"\"", "x"}), Lines({"   ", "x  "})},
        // A text longer than a width can say (65535) is written whole, and
        // the column-aligned file keeps its cell gap after it.
        TextCase{"TextLongerThanWidthCanSay",
                 [](DbFormatter& t) {
                     AddFields(t, {{'C', "A"}, {'C', "B"}});
                     t.AddRecord('C', kText100000.c_str(), 'C', "y");
                     t.AddRecord('C', "short", 'C', "z");
                     t.AddRecord('C', kText65536.c_str(), 'C', "x");
                 },
                 Lines({"A,B", kText100000 + ",y", "short,z", kText65536 + ",x"}),
                 Lines({Cell("A", 65537) + Cell("B", 3), kText100000 + "  " + Cell("y", 3),
                        Cell("short", 65537) + Cell("z", 3), kText65536 + "  " + Cell("x", 3)})},
        // Short values keep their separators; a date column that never got a
        // value has width 0 and shows empty cells.
        TextCase{"ShortAndLongDatesAndTimes",
                 [](DbFormatter& t) {
                     AddFields(t, {{'D', "DAY"}, {'T', "AT"}, {'D', "NEVER"}});
                     t.AddRecord('D', "2026", 'T', "1234", 0);
                     t.AddRecord('D', "2026123099", 'T', "1345309977", 0);
                 },
                 Lines({"DAY,AT,NEVER", "//2026,12:34:.,", "12/30/2026,13:45:30.99,"}),
                 Lines({Cell("DAY", 12) + Cell("AT", 13) + Cell("NEVER", 7),
                        Cell("//2026", 8) + Cell("12:34:.", 9) + Cell("", 7),
                        Cell("12/30/2026", 12) + Cell("13:45:30.99", 13) + Cell("", 7)})},
        // A value larger than the file's write buffer keeps its place in the line.
        TextCase{"ValueLongerThanWriteBuffer",
                 [](DbFormatter& t) {
                     AddFields(t, {{'C', "A"}, {'C', "B"}});
                     t.AddRecord('C', kHuge.c_str(), 'C', "y");
                 },
                 Lines({"A,B", kHuge + ",y"}), Lines({Cell("A", 40002) + Cell("B", 3), kHuge + "  " + Cell("y", 3)})},
        // A newline in a name becomes CR LF too; the comma-separated file
        // quotes the name around it.
        TextCase{"NameWithNewline",
                 [](DbFormatter& t) {
                     AddFields(t, {{'C', "A\nB"}, {'C', "C"}});
                     t.AddRecord('C', "v", 'C', "w");
                 },
                 Lines({"\"A", "B\",C", "v,w"}), Lines({"A", "B  C  ", "v    w  "})},
        // Null pointers are missing values anywhere in a record: empty in
        // both files, and they widen no column.
        TextCase{"MissingValuesMidRecord",
                 [](DbFormatter& t) {
                     AddFields(t, {{'C', "NAME"}, {'N', "QTY"}, {'D', "DAY"}, {'L', "OK"}});
                     t.AddRecord('C', nullptr, 'N', &k12_25, 'D', nullptr, 'L', &kTrue);
                     t.AddRecord('C', "Nut", 'N', nullptr, 'D', "20261230", 'L', nullptr);
                 },
                 Lines({"NAME,QTY,DAY,OK", ",12.25,,T", "Nut,,12/30/2026,"}),
                 Lines({Cell("NAME", 6) + Cell("QTY", 7) + Cell("DAY", 12) + Cell("OK", 4),
                        Cell("", 6) + Cell("12.25", 7) + Cell("", 5) + Cell("T", 4),
                        Cell("Nut", 6) + Cell("", 7) + Cell("12/30/2026", 12) + Cell("", 4)})}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

}  // namespace
