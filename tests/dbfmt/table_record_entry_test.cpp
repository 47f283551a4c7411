// AddRecord: the stored text of each type, the column figures that follow
// the values, and what a list that ends early or goes wrong leaves.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "dbfmt.h"
#include "fault_memory.h"
#include "table_test_support.h"

namespace {

using dbfmt_test::BlocksHeld;
using dbfmt_test::ColumnFigures;
using dbfmt_test::Figures;
using dbfmt_test::RecordTexts;
using Texts = std::vector<std::string>;
using FigureList = std::vector<Figures>;

void DefineFields(DbFormatter& table, const char* types) {
    for (const char* type = types; *type != '\0'; ++type) {
        ASSERT_EQ(table.AddField(*type, std::string(1, *type).c_str()), DBFMT_OK);
    }
}

TEST(RecordEntry, TableWithoutFieldsRefusesRecords) {
    const long held = BlocksHeld();
    DbFormatter table;
    EXPECT_EQ(table.AddRecord('C', "x"), DBFMT_INVALID);
    EXPECT_EQ(table.AddRecord(0), DBFMT_INVALID);
    EXPECT_EQ(table.recordCount, 0);
    EXPECT_EQ(table.firstRecord, nullptr);
    EXPECT_EQ(BlocksHeld(), held);
}

TEST(RecordEntry, EveryTypeStoresItsText) {
    DbFormatter table;
    DefineFields(table, "CDFLNT");
    const double fraction = 8192.7;
    const double negative = -2.75;
    const char flag = 1;
    ASSERT_EQ(table.AddRecord('C', "Bolt", 'D', "20261230", 'F', &fraction, 'L', &flag, 'N', &negative, 'T',
                              "13453012"),
              DBFMT_OK);
    EXPECT_EQ(RecordTexts(table), Texts{"Bolt\n20261230\n8192.7\nT\n-2.75\n13453012\n"});
    EXPECT_EQ(ColumnFigures(table), (FigureList{{4, 0}, {8, 0}, {6, 1}, {1, 0}, {5, 2}, {8, 0}}));
}

struct NumberCase {
    double value;
    const char* stored;
    Figures figures;
};

// Width is the stored text's length, or, where the text is in exponent
// form, its point form's as the dBASE file writes it (a whole number
// without its point at decimal count 0).  Decimals come from the
// fraction rendered alone at 12 digits, less its "0." or "-0.", but never
// more than the stored text's own decimal places; a number in exponent
// form has its point form's decimals.
TEST(RecordEntry, NumbersSetWidthAndDecimals) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const NumberCase cases[] = {
        {12.0, "12.", {3, 0}},
        {-3.0, "-3.", {3, 0}},  // fraction -0.0 counts as none
        {2.5, "2.5", {3, 1}},
        {-2.75, "-2.75", {5, 2}},  // the minus sign is no digit
        {0.125, "0.125", {5, 3}},
        {0.1, "0.1", {3, 1}},
        {-0.0, "-0.", {3, 0}},
        // Fractions that show binary noise at 12 digits: the stored text's
        // decimals win.
        {8192.7, "8192.7", {6, 1}},    // fraction 0.700000000001
        {2207.01, "2207.01", {7, 2}},  // fraction 0.0100000000002
        {-2207.01, "-2207.01", {8, 2}},
        {1500.05, "1500.05", {7, 2}},
        {123456789.123, "123456789.123", {13, 3}},
        // Where the stored text has more digits, the fraction's count stands.
        {1.0 / 3.0, "0.333333333333333", {17, 12}},
        {0.000123456789012345, "0.000123456789012345", {20, 15}},
        // Exponent form: the point form's length and decimals.
        {1e20, "1e+20", {21, 0}},
        {1.5e20, "1.5e+20", {21, 0}},
        {1.23456789012345e15, "1.23456789012345e+15", {20, 0}},
        {1e-5, "1e-05", {7, 5}},
        {-1e-5, "-1e-05", {8, 5}},
        {1.5e-7, "1.5e-07", {10, 8}},
        {-2.5e-7, "-2.5e-07", {11, 8}},
        {1e-10, "1e-10", {12, 10}},
        // Point forms longer than a dBASE field: the exponent text stays, and
        // its decimals are capped like a point form's.
        {1e300, "1e+300", {6, 0}},
        {1e-300, "1e-300", {6, 4}},
        {inf, "inf", {3, 0}},
        {-inf, "-inf", {4, 0}},
        {nan, "nan", {3, 0}},
        {-nan, "nan", {3, 0}},
    };
    for (const char type : {'N', 'F'}) {
        for (const NumberCase& c : cases) {
            SCOPED_TRACE(testing::Message() << type << " " << c.stored);
            DbFormatter table;
            ASSERT_EQ(table.AddField(type, "X"), DBFMT_OK);
            ASSERT_EQ(table.AddRecord(type, &c.value), DBFMT_OK);
            EXPECT_EQ(RecordTexts(table), Texts{std::string(c.stored) + '\n'});
            EXPECT_EQ(ColumnFigures(table), FigureList{c.figures});
        }
    }
}

// A value of one field's type, passed by the pointer its letter takes.
struct Value {
    const char* text;
    double number;
    char flag;
};
Value Text(const char* text) { return {text, 0.0, 0}; }
Value Number(double number) { return {nullptr, number, 0}; }
Value Flag(char flag) { return {nullptr, 0.0, flag}; }

std::int32_t AddOne(DbFormatter& table, char type, const Value& value) {
    switch (type) {
        case 'F':
        case 'N':
            return table.AddRecord(type, &value.number);
        case 'L':
            return table.AddRecord(type, &value.flag);
        default:
            return table.AddRecord(type, value.text);
    }
}

struct ColumnCase {
    const char* what;
    char type;
    std::vector<Value> values;  // one record each
    Texts texts;
    Figures figures;
    Figures host_set = {0, 0};  // what a host set before the records
};

TEST(RecordEntry, FiguresFollowEveryRecordAndNeverFall) {
    const std::string c300(300, 'c');
    const std::string c70000(70000, 'w');
    const ColumnCase cases[] = {
        {"longest text wins",
         'C',
         {Text("ab"), Text("abcde"), Text("a")},
         {"ab\n", "abcde\n", "a\n"},
         {5, 0}},
        {"empty text", 'C', {Text("abc"), Text("")}, {"abc\n", "\n"}, {3, 0}},
        {"no cap on text", 'C', {Text(c300.c_str())}, {c300 + '\n'}, {300, 0}},
        {"width stays at 65535", 'C', {Text(c70000.c_str()), Text("x")}, {c70000 + '\n', "x\n"}, {65535, 0}},
        {"decimals and width", 'N', {Number(2.5), Number(-2.75)}, {"2.5\n", "-2.75\n"}, {5, 2}},
        {"whole numbers", 'N', {Number(12.0), Number(-3.0)}, {"12.\n", "-3.\n"}, {3, 0}},
        {"decimals never fall",
         'F',
         {Number(0.125), Number(2.5), Number(7.0)},
         {"0.125\n", "2.5\n", "7.\n"},
         {5, 3}},
        {"flags", 'L', {Flag(0), Flag(1), Flag(static_cast<char>(255))}, {"F\n", "T\n", "T\n"}, {1, 0}},
        {"short date kept", 'D', {Text("2026")}, {"2026\n"}, {8, 0}},
        {"short time kept", 'T', {Text("1234")}, {"1234\n"}, {8, 0}},
        {"empty date", 'D', {Text("")}, {"\n"}, {8, 0}},
        // Figures a host set are raised as the values need, never lowered.
        {"a host's wider date", 'D', {Text("20261230")}, {"20261230\n"}, {10, 0}, {10, 0}},
        {"a host's wider flag", 'L', {Flag(1)}, {"T\n"}, {3, 0}, {3, 0}},
        {"a host's narrow date", 'D', {Text("20261230")}, {"20261230\n"}, {8, 0}, {3, 0}},
        {"a host's decimals", 'N', {Number(2.5)}, {"2.5\n"}, {6, 4}, {1, 4}},
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(c.what);
        DbFormatter table;
        ASSERT_EQ(table.AddField(c.type, "X"), DBFMT_OK);
        table.fieldWidths[0] = c.host_set.width;
        table.fieldDecimals[0] = c.host_set.decimals;
        for (const Value& value : c.values) ASSERT_EQ(AddOne(table, c.type, value), DBFMT_OK);
        EXPECT_EQ(RecordTexts(table), c.texts);
        EXPECT_EQ(ColumnFigures(table), FigureList{c.figures});
    }
}

struct ListCase {
    const char* what;
    std::function<std::int32_t(DbFormatter&)> add;
    std::int32_t result;
    std::string text;  // of the one record added
    FigureList figures;
};

// Fields C, N, L.  Every call adds exactly one record, whatever the list.
TEST(RecordEntry, ListEndsEarlyOrStopsAtTheFirstBadPair) {
    static const double number = 2.5;
    static const char flag = 0;
    const ListCase cases[] = {
        {"whole list",
         [](DbFormatter& t) { return t.AddRecord('C', "ab", 'N', &number, 'L', &flag); },
         DBFMT_OK,
         "ab\n2.5\nF\n",
         {{2, 0}, {3, 1}, {1, 0}}},
        {"pairs after the last field are not read",
         [](DbFormatter& t) { return t.AddRecord('C', "ab", 'N', &number, 'L', &flag, 'X', nullptr, 'C'); },
         DBFMT_OK,
         "ab\n2.5\nF\n",
         {{2, 0}, {3, 1}, {1, 0}}},
        {"first letter 0",
         [](DbFormatter& t) { return t.AddRecord(0); },
         DBFMT_OK,
         "",
         {{0, 0}, {0, 0}, {0, 0}}},
        {"0 after the first value",
         [](DbFormatter& t) { return t.AddRecord('C', "ab", 0); },
         DBFMT_OK,
         "ab\n",
         {{2, 0}, {0, 0}, {0, 0}}},
        {"only the low 8 bits of a letter count",
         [](DbFormatter& t) { return t.AddRecord('C' + 0x100, "ab", 'N' + 0x7700, &number, 0x100); },
         DBFMT_OK,
         "ab\n2.5\n",
         {{2, 0}, {3, 1}, {0, 0}}},
        {"first letter mismatched",
         [](DbFormatter& t) { return t.AddRecord('N', &number); },
         DBFMT_INVALID,
         "",
         {{0, 0}, {0, 0}, {0, 0}}},
        {"lower-case letter",
         [](DbFormatter& t) { return t.AddRecord('c', "ab"); },
         DBFMT_INVALID,
         "",
         {{0, 0}, {0, 0}, {0, 0}}},
        {"F for an N field",
         [](DbFormatter& t) { return t.AddRecord('C', "ab", 'F', &number); },
         DBFMT_INVALID,
         "ab\n",
         {{2, 0}, {0, 0}, {0, 0}}},
        {"mismatch in the last pair",
         [](DbFormatter& t) { return t.AddRecord('C', "ab", 'N', &number, 'C', "x"); },
         DBFMT_INVALID,
         "ab\n2.5\n",
         {{2, 0}, {3, 1}, {0, 0}}},
        {"null text is a missing value",
         [](DbFormatter& t) { return t.AddRecord('C', nullptr, 'N', &number, 0); },
         DBFMT_OK,
         "\n2.5\n",
         {{0, 0}, {3, 1}, {0, 0}}},
        {"null number is a missing value",
         [](DbFormatter& t) {
             return t.AddRecord('C', "ab", 'N', static_cast<const double*>(nullptr), 'L', &flag);
         },
         DBFMT_OK,
         "ab\n\nF\n",
         {{2, 0}, {0, 0}, {1, 0}}},
        {"null flag is a missing value",
         [](DbFormatter& t) {
             return t.AddRecord('C', "ab", 'N', &number, 'L', static_cast<const char*>(nullptr));
         },
         DBFMT_OK,
         "ab\n2.5\n\n",
         {{2, 0}, {3, 1}, {0, 0}}},
        {"text holding a newline",
         [](DbFormatter& t) { return t.AddRecord('C', "line1\nline2", 'N', &number); },
         DBFMT_INVALID,
         "",
         {{0, 0}, {0, 0}, {0, 0}}},
        {"newline at a text's end",
         [](DbFormatter& t) { return t.AddRecord('C', "ab\n", 'N', &number); },
         DBFMT_INVALID,
         "",
         {{0, 0}, {0, 0}, {0, 0}}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.what);
        const long held = BlocksHeld();
        {
            DbFormatter table;
            DefineFields(table, "CNL");
            EXPECT_EQ(c.add(table), c.result);
            EXPECT_EQ(RecordTexts(table), Texts{c.text});
            EXPECT_EQ(ColumnFigures(table), c.figures);
            // The table goes on as usual after any of them.
            EXPECT_EQ(table.AddRecord('C', "next", 0), DBFMT_OK);
            EXPECT_EQ(RecordTexts(table), (Texts{c.text, "next\n"}));
        }
        EXPECT_EQ(BlocksHeld(), held);
    }
}

// A null pointer of any type is a missing value: an empty line that
// changes no column figure, and the list goes on with the next pair.
TEST(RecordEntry, NullValueOfEachTypeIsMissing) {
    static const double number = 2.5;
    for (const char type : {'C', 'D', 'F', 'L', 'N', 'T'}) {
        SCOPED_TRACE(type);
        DbFormatter table;
        ASSERT_EQ(table.AddField('C', "A"), DBFMT_OK);
        ASSERT_EQ(table.AddField(type, "B"), DBFMT_OK);
        ASSERT_EQ(table.AddField('N', "C"), DBFMT_OK);
        EXPECT_EQ(table.AddRecord('C', "abc", type, nullptr, 'N', &number), DBFMT_OK);
        EXPECT_EQ(RecordTexts(table), Texts{"abc\n\n2.5\n"});
        EXPECT_EQ(ColumnFigures(table), (FigureList{{3, 0}, {0, 0}, {3, 1}}));
    }
}

// A date, time or text holding a newline is refused where it stands: the
// record keeps the values before it, and its column's width stays.
TEST(RecordEntry, NewlineInATextValueIsRefused) {
    for (const char type : {'C', 'D', 'T'}) {
        SCOPED_TRACE(type);
        DbFormatter table;
        ASSERT_EQ(table.AddField('C', "A"), DBFMT_OK);
        ASSERT_EQ(table.AddField(type, "B"), DBFMT_OK);
        EXPECT_EQ(table.AddRecord('C', "abc", type, "2026\n230"), DBFMT_INVALID);
        EXPECT_EQ(RecordTexts(table), Texts{"abc\n"});
        EXPECT_EQ(ColumnFigures(table), (FigureList{{3, 0}, {0, 0}}));
        // A carriage return alone is an ordinary character.
        EXPECT_EQ(table.AddRecord('C', "a\rb", type, "20261230"), DBFMT_OK);
        EXPECT_EQ(RecordTexts(table)[1], "a\rb\n20261230\n");
    }
}

TEST(RecordEntry, FieldAddedLaterFollowsLaterRecordsOnly) {
    DbFormatter table;
    ASSERT_EQ(table.AddField('C', "NAME"), DBFMT_OK);
    ASSERT_EQ(table.AddRecord('C', "Bolt"), DBFMT_OK);
    ASSERT_EQ(table.AddRecord('C', "Washer"), DBFMT_OK);
    ASSERT_EQ(table.AddField('N', "QTY"), DBFMT_OK);
    const double quantity = 1.5;
    ASSERT_EQ(table.AddRecord('C', "Nut", 'N', &quantity), DBFMT_OK);
    ASSERT_EQ(table.AddRecord('C', "Pin", 0), DBFMT_OK);
    EXPECT_EQ(RecordTexts(table), (Texts{"Bolt\n", "Washer\n", "Nut\n1.5\n", "Pin\n"}));
    EXPECT_EQ(ColumnFigures(table), (FigureList{{6, 0}, {3, 1}}));
}

TEST(RecordEntry, ValuesAreCopiedNotKept) {
    DbFormatter table;
    DefineFields(table, "CN");
    char text[] = "abc";
    double number = 2.5;
    ASSERT_EQ(table.AddRecord('C', text, 'N', &number), DBFMT_OK);
    text[0] = 'X';
    number = 9.75;
    EXPECT_EQ(RecordTexts(table), Texts{"abc\n2.5\n"});
}

// Filling two tables by turns gives each what it gets when filled alone.
TEST(RecordEntry, TwoTablesByTurnsStayApart) {
    const double numbers[] = {2.5, -2.75, 8192.7, 12.0};
    const char flags[] = {0, 1, 0, 1};
    const std::string names[] = {"a", "bcd", "", std::string(600, 'x')};
    auto fill_first = [&](DbFormatter& t, int i) {
        return t.AddRecord('C', names[i].c_str(), 'N', &numbers[i]);
    };
    auto fill_second = [&](DbFormatter& t, int i) {
        return t.AddRecord('L', &flags[i], 'F', &numbers[3 - i], 'C', names[3 - i].c_str());
    };

    DbFormatter first, second, first_alone, second_alone;
    DefineFields(first, "CN");
    DefineFields(second, "LFC");
    DefineFields(first_alone, "CN");
    DefineFields(second_alone, "LFC");
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(fill_first(first, i), DBFMT_OK);
        ASSERT_EQ(fill_second(second, i), DBFMT_OK);
    }
    for (int i = 0; i < 4; ++i) ASSERT_EQ(fill_first(first_alone, i), DBFMT_OK);
    for (int i = 0; i < 4; ++i) ASSERT_EQ(fill_second(second_alone, i), DBFMT_OK);

    EXPECT_EQ(RecordTexts(first), RecordTexts(first_alone));
    EXPECT_EQ(ColumnFigures(first), ColumnFigures(first_alone));
    EXPECT_EQ(RecordTexts(second), RecordTexts(second_alone));
    EXPECT_EQ(ColumnFigures(second), ColumnFigures(second_alone));
    EXPECT_EQ(ColumnFigures(first), (FigureList{{600, 0}, {7, 2}}));  // 8192.70
    EXPECT_EQ(RecordTexts(second)[3], "T\n2.5\na\n");
}

}  // namespace
