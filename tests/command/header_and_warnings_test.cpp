// Whether a first line reads as data, and how many warnings of one kind
// are printed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/warning_lines.h"
#include "layout/header_data.h"

namespace dbfmt_cli {
namespace {

// Lets a case below write its rows as nested braces; the list is copied into the vector returned.
std::vector<RowCells> Rows(std::initializer_list<RowCells> rows) { return rows; }

TEST(ReadsAsData, ValuesOfTheColumnsBelowButNoWordAboveTypedValues) {
    // A row of several cells needs more than one sign that it is data: 2019 above 42 and 17 is not
    // enough beside a station. A word above numbers, dates or logical words overrules such signs.
    // One number suffices where three rows count on from it without a gap, as 0 above 1, 2, 3, and
    // one code where all of three values below share its form.
    const struct {
        const char* what;
        RowCells header;
        std::vector<RowCells> below;
        bool data;
        // Compared in full, and empty when the row is taken as a header.
        const char* why;
    } cases[] = {
        {"values the rows repeat",
         {"Qn1", "Quebec", "x"},
         Rows({{"Qn1", "Quebec", "y"}, {"Qn2", "Quebec", "z"}}),
         true,
         "Qn1 and Quebec come again below it"},
        {"numbers above numbers",
         {"a", "4.2", "7"},
         Rows({{"b", "1.5", "8"}, {"c", "2", "9"}}),
         true,
         "4.2 and 7 are numbers above numbers"},
        {"dates above dates",
         {"2026-01-02", "2026-03-01"},
         Rows({{"2026-01-03", "2026-03-02"}}),
         true,
         "2026-01-02 and 2026-03-01 are dates above dates"},
        {"one value, one cell", {"7"}, Rows({{"8"}, {"9"}}), true, "7 is a number above numbers"},
        {"a word above numbers", {"Qn1", "conc"}, Rows({{"Qn1", "95"}, {"Qn1", "175"}}), false, ""},
        {"a word above dates", {"x", "7", "day"}, Rows({{"x", "8", "2026-01-02"}}), false, ""},
        {"a word above logical words", {"x", "ok"}, Rows({{"x", "yes"}, {"y", "no"}}), false, ""},
        {"one value among names", {"station", "2019"}, Rows({{"Berlin", "42"}, {"Paris", "17"}}), false, ""},
        {"years as names",
         {"Country", "1960", "1965", "1970"},
         Rows({{"Aruba", "54608", "55811", "56682"}}),
         false,
         ""},
        {"the header given again", {"name", "qty"}, Rows({{"bolt", "1"}, {"name", "qty"}}), false, ""},
        {"words above words", {"first", "last"}, Rows({{"John", "Doe"}, {"Jack", "Smith"}}), false, ""},
        {"missing values are no evidence", {"NA", "x"}, Rows({{"1", "y"}, {"NA", "z"}}), false, ""},
        {"a number its column counts on from",
         {"hopopt", "0"},
         Rows({{"icmp", "1"}, {"igmp", "2"}, {"ggp", "3"}}),
         true,
         "0 is a number above numbers that count on from it"},
        // Numbers past a long's range are no numbered names (their steps
        // would overflow).
        {"numbers past a long above numbers",
         {"-29999999999999999999", "29999999999999999999"},
         Rows({{"1", "2"}, {"3", "4"}}),
         true,
         "-29999999999999999999 and 29999999999999999999 are numbers above numbers"},
        {"a count of two rows is too short", {"id", "1"}, Rows({{"a", "2"}, {"b", "3"}}), false, ""},
        {"a year above years that skip one",
         {"station", "2019"},
         Rows({{"a", "2020"}, {"b", "2021"}, {"c", "2023"}}),
         false,
         ""},
        {"a code of the form of every value below",
         {"tcpmux", "1/tcp/udp"},
         Rows({{"compressnet", "2/tcp/udp"}, {"rje", "5/tcp/udp"}, {"echo", "7/tcp/udp/sctp"}}),
         true,
         "1/tcp/udp has the form of the values below it"},
        {"a name of digits above codes of another form",
         {"item", "3-month"},
         Rows({{"a", "4/x"}, {"b", "5/y"}, {"c", "6/z"}}),
         false,
         ""},
        {"a form two values share", {"x", "1/a"}, Rows({{"y", "2/b"}, {"z", "3/c"}}), false, ""},
        {"a form some value below lacks",
         {"x", "1/a"},
         Rows({{"y", "2/b"}, {"z", "3/c"}, {"w", "c4"}}),
         false,
         ""},
    };
    for (const auto& c : cases) {
        const DataReading reading = ReadsAsData(c.header, c.below);
        EXPECT_EQ(reading.data, c.data) << c.what;
        EXPECT_EQ(reading.why, c.why) << c.what;
    }
}

TEST(ReadsAsData, QuotesLongCellsCut) {
    // Longer than the 24 characters a reason quotes of a cell. The repeated word and the 5 above 6
    // are one sign each and suffice only together.
    const std::string word(40, 'w');
    const DataReading reading = ReadsAsData({word, "5"}, Rows({{word, "6"}}));
    EXPECT_EQ(reading.why, std::string(24, 'w') + "... comes again below it, 5 is a number above numbers");
}

TEST(CappedList, TheItemsThatFitAndACountOfTheRest) {
    const std::vector<std::string> items = {"alpha", "beta", "gamma", "delta"};
    // Nothing is left out, so neither a count nor the suffix follows.
    EXPECT_EQ(CappedList(items, 100, ", ", " (more)"), "alpha, beta, gamma, delta");
    // The tail counts towards the limit: the two items take 11 characters, the count of the rest
    // 12 and the suffix 7, which makes 30. With one less, beta has to go too.
    EXPECT_EQ(CappedList(items, 30, ", ", " (more)"), "alpha, beta, and 2 more (more)");  // 30 characters
    EXPECT_EQ(CappedList(items, 29, ", ", " (more)"), "alpha, and 3 more (more)");
    EXPECT_EQ(CappedList(items, 0, ", ", ""), "alpha, and 3 more");  // the first always
    EXPECT_EQ(CappedList({}, 10, ", ", ""), "");
}

// Builds a warning that can be printed either way: text is its line when it stands alone, while
// kind holds the parts of a shared line, namely the key that groups, the words after the counts,
// the advice, the number of values and the example.
Warning OfKind(const std::string& key, std::size_t field, std::size_t values) {
    Warning warning;
    warning.field = field;
    warning.text = "field f" + std::to_string(field) + ": " + key;
    warning.kind = {key, "are " + key, "give --" + key, values, "field f" + std::to_string(field)};
    return warning;
}

TEST(WarningLines, ThreeOfAKindBecomeOneLineInThePlaceOfTheFirst) {
    // It is given no kind, so it is not merged and keeps its place among the others.
    Warning whole;
    whole.text = "the table";
    // The three digits warnings merge where the first stood, and their values add up: 2 + 3 + 1 =
    // 6. The two tokens warnings are one short of merging and keep their own texts.
    const std::vector<Warning> warnings = {OfKind("digits", 0, 2), whole,
                                           OfKind("tokens", 1, 5), OfKind("digits", 1, 3),
                                           OfKind("tokens", 2, 1), OfKind("digits", 2, 1)};
    EXPECT_EQ(WarningLines(warnings),
              (std::vector<std::string>{
                  "6 values in 3 fields are digits (the first: field f0; field f1; field f2); "
                  "--plan tells each field's; give --digits",
                  "the table", "field f1: tokens", "field f2: tokens"}));
}

TEST(WarningLines, ManyOfAKindStayWithinALine) {
    std::vector<Warning> warnings;
    for (std::size_t i = 0; i < 60; ++i) {
        warnings.push_back(OfKind("digits", i, 1));
        // Examples of nearly 60 characters each, so that all 60 would run to about 3500 and the
        // list has to be cut.
        warnings.back().kind.example =
            "field " + std::string(30, 'n') + std::to_string(i) + ", line 2, 1.23 -> 1.2";
    }
    const std::vector<std::string> lines = WarningLines(warnings);
    ASSERT_EQ(lines.size(), 1u);
    // The prefix stands before the line when printed, so it uses up part of the same limit.
    EXPECT_LE(lines[0].size() + std::string(kWarningPrefix).size(), kMessageLineMax);
    // The totals cover all the warnings, also those whose examples were cut.
    EXPECT_NE(lines[0].find("60 values in 60 fields"), std::string::npos);
    EXPECT_NE(lines[0].find(" more); --plan tells each field's"), std::string::npos);
}

}  // namespace
}  // namespace dbfmt_cli
