// Value parsing of the dbfmt command: the forms each type accepts, the
// stored text it gives, and the forms it refuses.
#include "values/value_parsing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "layout/types/field_types.h"
#include "layout/types/type_inference.h"
#include "values/date_forms.h"
#include "values/number_forms.h"

namespace dbfmt_cli {
namespace {

struct TextCase {
    const char* input;
    ParseStatus status;
    const char* stored;  // the eight characters given to AddRecord, when kOk
};

TEST(ParseDate, AcceptsRealDatesInEachForm) {
    const TextCase cases[] = {
        {"2026-12-30", ParseStatus::kOk, "20261230"}, {"20261230", ParseStatus::kOk, "20261230"},
        {"12/30/2026", ParseStatus::kOk, "20261230"},  // as the text files show a date
        {"02/29/2024", ParseStatus::kOk, "20240229"}, {"02/30/2024", ParseStatus::kImpossible, ""},
        {"13/01/2026", ParseStatus::kImpossible, ""}, {"30/12/2026", ParseStatus::kImpossible, ""},
        {"12-30-2026", ParseStatus::kBadForm, ""},    {"1/2/2026", ParseStatus::kOk, "20260102"},
        {"12/3x/2026", ParseStatus::kBadForm, ""},    {"2024-02-29", ParseStatus::kOk, "20240229"},
        {"2000-02-29", ParseStatus::kOk, "20000229"}, {"1900-02-29", ParseStatus::kImpossible, ""},
        {"2025-02-29", ParseStatus::kImpossible, ""}, {"2026-04-31", ParseStatus::kImpossible, ""},
        {"2026-00-10", ParseStatus::kImpossible, ""}, {"2026-13-01", ParseStatus::kImpossible, ""},
        {"2026-01-00", ParseStatus::kImpossible, ""}, {"0000-01-01", ParseStatus::kImpossible, ""},
        {"2026-1-5", ParseStatus::kBadForm, ""},      {"2026/12/30", ParseStatus::kBadForm, ""},
        {"30.12.2026", ParseStatus::kBadForm, ""},    {"202612301", ParseStatus::kBadForm, ""},
        {"2026-12-3x", ParseStatus::kBadForm, ""},    {"", ParseStatus::kBadForm, ""},
    };
    for (const TextCase& c : cases) {
        DateTimeText out{};
        const ParseResult result = ParseDate(c.input, out);
        EXPECT_EQ(result.status, c.status) << c.input;
        if (c.status == ParseStatus::kOk) {
            EXPECT_STREQ(out.data(), c.stored) << c.input;
        }
        if (c.status == ParseStatus::kImpossible) {
            EXPECT_FALSE(result.reason.empty()) << c.input;
        }
    }
}

TEST(ParseDate, ReadsTheFormThatDateFormatNames) {
    const struct {
        DateForm form;
        const char* input;
        ParseStatus status;
        const char* stored;
    } cases[] = {
        {DateForm::kDayMonthDots, "15.01.2024", ParseStatus::kOk, "20240115"},
        {DateForm::kDayMonthDots, "5.1.2024", ParseStatus::kOk, "20240105"},
        {DateForm::kDayMonthDots, "31.04.2024", ParseStatus::kImpossible, ""},
        {DateForm::kDayMonthDots, "15/01/2024", ParseStatus::kBadForm, ""},
        {DateForm::kDayMonthDots, "15.01.24", ParseStatus::kBadForm, ""},
        {DateForm::kDayMonthDots, "2024-01-15", ParseStatus::kOk, "20240115"},  // ISO always
        {DateForm::kDayMonthDots, "20240115", ParseStatus::kOk, "20240115"},
        {DateForm::kDayMonthYear, "01/02/2024", ParseStatus::kOk, "20240201"},
        {DateForm::kDayMonthYear, "12/31/2024", ParseStatus::kImpossible, ""},
        {DateForm::kDayMonthYear, "1/2/2024", ParseStatus::kOk, "20240201"},
        {DateForm::kDayMonthYear, "001/2/2024", ParseStatus::kBadForm, ""},
        {DateForm::kMonthDayYear, "01/02/2024", ParseStatus::kOk, "20240102"},
        {DateForm::kYearSlashes, "2024/2/29", ParseStatus::kOk, "20240229"},
        {DateForm::kYearSlashes, "2023/2/29", ParseStatus::kImpossible, ""},
        {DateForm::kYearSlashes, "02/29/2024", ParseStatus::kBadForm, ""},
        {DateForm::kYearSlashes, "2024/1/", ParseStatus::kBadForm, ""},
    };
    for (const auto& c : cases) {
        DateTimeText out{};
        const ParseResult result = ParseDate(c.input, out, c.form);
        EXPECT_EQ(result.status, c.status) << c.input << " as " << DateFormName(c.form);
        if (c.status == ParseStatus::kOk) {
            EXPECT_STREQ(out.data(), c.stored) << c.input;
        }
    }
    DateForm form{};
    EXPECT_TRUE(FindDateForm("d.m.yyyy", form));
    EXPECT_EQ(form, DateForm::kDayMonthDots);
    EXPECT_FALSE(FindDateForm("DD-MM-YYYY", form));
    for (const char* text : {"2024-01-15T10:00:00", "2024-01-15 10:00", "2024-01-15T10:00:00.5+01:00"})
        EXPECT_TRUE(IsIsoDateTime(text)) << text;
    for (const char* text : {"2024-01-15", "2024-01-15T10", "2024-01-15X10:00", "2024-01-15T10:00 am"})
        EXPECT_FALSE(IsIsoDateTime(text)) << text;
}

TEST(NumberForms, ThousandsSeparatorsInGroupsOfThree) {
    const struct {
        const char* text;
        char thousands, point;
        const char* plain;  // as the parsers get it
    } cases[] = {
        {"1,234", ',', '.', "1234"},
        {"-1,234,567.25", ',', '.', "-1234567.25"},
        {"+12,345e3", ',', '.', "+12345e3"},
        {"1.234,50", '.', ',', "1234,50"},
        {"1 234 567,5", ' ', ',', "1234567,5"},
        {"1'234", '\'', '.', "1234"},
        {"1234", ',', '.', "1234"},
        // Out of place: given back as written, for the parsers to refuse.
        {"1,00,0", ',', '.', "1,00,0"},
        {"1234,567", ',', '.', "1234,567"},
        {"0,123", ',', '.', "0,123"},
        {",123", ',', '.', ",123"},
        {"1,234.5,6", ',', '.', "1,234.5,6"},
        {"1,23", ',', '.', "1,23"},
    };
    for (const auto& c : cases) {
        std::string buffer;
        EXPECT_EQ(WithoutThousands(c.text, c.thousands, c.point, buffer), c.plain) << c.text;
    }
    EXPECT_TRUE(IsNumberInForm("1.234,5", ',', '.'));
    EXPECT_FALSE(IsNumberInForm("1,00,0", '.', ','));
    EXPECT_EQ(ThousandsOptionFor("100,000", false), "--thousands ,");
    EXPECT_EQ(ThousandsOptionFor("1.234,50", false), "--thousands . --decimal-comma");
    EXPECT_EQ(ThousandsOptionFor("1.234,50", true), "--thousands .");
    EXPECT_EQ(ThousandsOptionFor("1 234", false), "--thousands ' '");
    EXPECT_EQ(ThousandsOptionFor("1,00,0", false), "");
}

TEST(NumberForms, DecimalsAsWrittenUpToFifteenDigits) {
    const struct {
        const char* text;
        char point;
        std::size_t decimals;
    } cases[] = {
        {"10.00", '.', 2},
        {"-3.0", '.', 1},
        {"12", '.', 0},
        {"12,50", ',', 2},
        // An exponent form's zeros are its precision, not a decimal count.
        {"2.50e-3", '.', 0},
        {"1.5e3", '.', 0},
        {"1.500000000000000000e+00", '.', 0},
        {"0.000", '.', 3},
        {".5", '.', 1},
        // Past the 15th significant digit a digit is not the one written.
        {"1.500000000000000000", '.', 14},
        {"0.001000000000000000000", '.', 17},
        {"123456789.1234567890", '.', 6},
    };
    for (const auto& c : cases) EXPECT_EQ(WrittenDecimals(c.text, c.point), c.decimals) << c.text;
}

TEST(ParseTime, AcceptsRealTimesInAllForms) {
    const TextCase cases[] = {
        {"08:30:00", ParseStatus::kOk, "08300000"},    {"23:59:59.99", ParseStatus::kOk, "23595999"},
        {"00:00:00.05", ParseStatus::kOk, "00000005"}, {"08300012", ParseStatus::kOk, "08300012"},
        {"24:00:00", ParseStatus::kImpossible, ""},    {"12:60:00", ParseStatus::kImpossible, ""},
        {"12:00:60", ParseStatus::kImpossible, ""},    {"24000000", ParseStatus::kImpossible, ""},
        {"8:30:00", ParseStatus::kBadForm, ""},        {"08:30", ParseStatus::kBadForm, ""},
        {"08:30:00.5", ParseStatus::kBadForm, ""},     {"08:30:00,50", ParseStatus::kBadForm, ""},
        {"083000", ParseStatus::kBadForm, ""},         {"08:3a:00", ParseStatus::kBadForm, ""},
    };
    for (const TextCase& c : cases) {
        DateTimeText out{};
        EXPECT_EQ(ParseTime(c.input, out).status, c.status) << c.input;
        if (c.status == ParseStatus::kOk) {
            EXPECT_STREQ(out.data(), c.stored) << c.input;
        }
    }
}

TEST(ParseNumber, ReadsDecimalNumbersOnly) {
    const struct {
        const char* input;
        ParseStatus status;
        double value;
    } cases[] = {
        {"12", ParseStatus::kOk, 12},
        {"-3.5", ParseStatus::kOk, -3.5},
        {"+0.25", ParseStatus::kOk, 0.25},
        {".5", ParseStatus::kOk, 0.5},
        {"1.25e3", ParseStatus::kOk, 1250},
        {"1E-2", ParseStatus::kOk, 0.01},
        {"1e999", ParseStatus::kImpossible, 0},
        {"2,5", ParseStatus::kBadForm, 0},
        {"12x", ParseStatus::kBadForm, 0},
        // The bytes next to the digits, and a digit of another script.
        {"1/2", ParseStatus::kBadForm, 0},
        {"3:0", ParseStatus::kBadForm, 0},
        {"4.5:", ParseStatus::kBadForm, 0},
        {"\xC2\xB2", ParseStatus::kBadForm, 0},
        {"inf", ParseStatus::kBadForm, 0},
        {"nan", ParseStatus::kBadForm, 0},
        {"0x10", ParseStatus::kBadForm, 0},
        {"++1", ParseStatus::kBadForm, 0},
        {"-", ParseStatus::kBadForm, 0},
        {"1 000", ParseStatus::kBadForm, 0},
        {"", ParseStatus::kBadForm, 0},
        {"5.", ParseStatus::kOk, 5},
        {"+-1", ParseStatus::kBadForm, 0},
        {"1e+15", ParseStatus::kOk, 1e15},  // as the comma-separated file writes it
        {"-2.5E+3", ParseStatus::kOk, -2500},
        {"+1e+05", ParseStatus::kOk, 1e5},
        {"1e++5", ParseStatus::kBadForm, 0},
        {"1+5", ParseStatus::kBadForm, 0},
        {"1e+", ParseStatus::kBadForm, 0},
        {"+e+5", ParseStatus::kBadForm, 0},
        {"1.2.3", ParseStatus::kBadForm, 0},
        {"--1", ParseStatus::kBadForm, 0},
        {"1234567890123456", ParseStatus::kOk, 1234567890123456.0},
    };
    for (const auto& c : cases) {
        double value = -1;
        EXPECT_EQ(ParseNumber(c.input, value).status, c.status) << c.input;
        // Type inference asks the same question without the value.
        EXPECT_EQ(IsNumber(c.input), c.status == ParseStatus::kOk) << c.input;
        if (c.status == ParseStatus::kOk) {
            EXPECT_EQ(value, c.value) << c.input;
        }
    }
}

// Short decimals take a quicker path than from_chars: both must give the
// same double, to the last bit, the correctly rounded one strtod gives.
TEST(ParseNumber, ShortDecimalsRoundAsStrtodDoes) {
    std::uint64_t state = 88172645463325252u;
    const auto next = [&] {
        state ^= state << 13, state ^= state >> 7, state ^= state << 17;
        return state;
    };
    for (int i = 0; i < 200000; ++i) {
        const int digits = 1 + static_cast<int>(next() % 16);
        std::string text = next() % 2 ? "-" : "";
        const int point = static_cast<int>(next() % static_cast<std::uint64_t>(digits + 1));
        for (int d = 0; d < digits; ++d) {
            if (d == point && d > 0) text += '.';
            text += static_cast<char>('0' + next() % 10);
        }
        double value = 0;
        ASSERT_EQ(ParseNumber(text, value).status, ParseStatus::kOk) << text;
        const double expected = std::strtod(text.c_str(), nullptr);
        ASSERT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << text;
    }
}

TEST(ParseLogical, TakesTheWordsInAnyCase) {
    for (const char* word : {"T", "t", "Y", "y", "true", "TRUE", "Yes", "1"}) {
        char flag = 0;
        EXPECT_EQ(ParseLogical(word, flag).status, ParseStatus::kOk) << word;
        EXPECT_EQ(flag, 1) << word;
    }
    for (const char* word : {"F", "f", "N", "n", "false", "False", "NO", "0"}) {
        char flag = 1;
        EXPECT_EQ(ParseLogical(word, flag).status, ParseStatus::kOk) << word;
        EXPECT_EQ(flag, 0) << word;
    }
    for (const char* word : {"", "x", "ye", "tru", "2", "on", "off"}) {
        char flag = 0;
        EXPECT_EQ(ParseLogical(word, flag).status, ParseStatus::kBadForm) << word;
    }
}

TEST(SplitTypedName, SeparatesNameAndTypeLetter) {
    const struct {
        const char* cell;
        bool ok;
        const char* name;
        char type;
    } cases[] = {
        {"QTY:N", true, "QTY", 'N'},
        {"qty:n", true, "qty", 'N'},
        {" QTY : N ", true, "QTY", 'N'},
        {"QTY", true, "QTY", 0},
        {"A:B:C", true, "A:B", 'C'},
        {"TIME:12", true, "TIME:12", 0},
        {"RATIO:", true, "RATIO:", 0},
        {"URL:http", true, "URL:http", 0},
        // A letter of no type: an error, and the whole cell for a caller that takes it as the name.
        {"QTY:X", false, "QTY:X", 0},
        {" Note : x ", false, "Note : x", 0},
    };
    for (const auto& c : cases) {
        FieldSpec field;
        std::string error;
        EXPECT_EQ(SplitTypedName(c.cell, field, error), c.ok) << c.cell;
        EXPECT_EQ(field.name, c.name) << c.cell;
        EXPECT_EQ(field.type, c.type) << c.cell;
        if (!c.ok) {
            EXPECT_NE(error.find(kTypeList), std::string::npos) << error;
        }
    }
}

TEST(ParseSchema, NeedsATypeForEveryName) {
    std::vector<FieldSpec> fields;
    std::string error;
    ASSERT_TRUE(ParseSchema("NAME:C, QTY:N,DAY:d", fields, error)) << error;
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[1].name, "QTY");
    EXPECT_EQ(fields[2].type, 'D');
    for (const char* bad : {"NAME", "NAME:C,", ":C", "NAME:C,,QTY:N", "NAME:Z"}) {
        EXPECT_FALSE(ParseSchema(bad, fields, error)) << bad;
    }
}

TEST(ParseSchema, NamesHoldParenthesesAndInQuotesCommasColonsQuotesAndBlanks) {
    const struct {
        const char* text;
        std::vector<std::string> names;
        std::vector<std::string> layouts;  // as the plan writes them
    } cases[] = {
        {"Price (EUR):N(8,2)", {"Price (EUR)"}, {"N(8,2)"}},
        {"Price (EUR):N(8,2),Weight (kg):n", {"Price (EUR)", "Weight (kg)"}, {"N(8,2)", "N"}},
        {"f(x):C(5), qty : f (9,4)", {"f(x)", "qty"}, {"C(5)", "F(9,4)"}},
        {"\"a,b\":N,c:C(3)", {"a,b", "c"}, {"N", "C(3)"}},
        {"\"say \"\"hi\"\"\":C", {"say \"hi\""}, {"C"}},
        {" \" x \" : C", {" x "}, {"C"}},
        // The type is the letter after the last colon, quoted or not.
        {"A:B:C,Note:x:C(5)", {"A:B", "Note:x"}, {"C", "C(5)"}},
        {"\"a:N(3)\":C,\"(1,2)\":D", {"a:N(3)", "(1,2)"}, {"C", "D"}},
    };
    for (const auto& c : cases) {
        std::vector<FieldSpec> fields;
        std::string error;
        ASSERT_TRUE(ParseSchema(c.text, fields, error)) << c.text << ": " << error;
        ASSERT_EQ(fields.size(), c.names.size()) << c.text;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            EXPECT_EQ(fields[i].name, c.names[i]) << c.text;
            EXPECT_EQ(fields[i].pinned ? LayoutText(fields[i]) : std::string(1, fields[i].type), c.layouts[i])
                << c.text;
        }
        // Written as the plan writes it, the value parses to the same fields.
        std::vector<FieldSpec> again;
        ASSERT_TRUE(ParseSchema(SchemaText(fields), again, error)) << SchemaText(fields) << ": " << error;
        EXPECT_EQ(SchemaText(again), SchemaText(fields));
        for (std::size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(again[i].name, fields[i].name);
    }
}

TEST(ParseSchema, RefusesNamesTwiceAndBrokenQuotes) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"a:N,b:C,a:C(4)", "field a is given twice (a:N and a:C(4)); give each field once"},
        {"\"a,b\":N,\"a,b\":C", "field \"a,b\" is given twice"},
        {"\"a:C", "has no closing quote"},
        {"\"a\"b:C", "is not of the form NAME:TYPE"},
        {"\"\":C", "is not of the form NAME:TYPE"},
        {"Weight (kg, net):N", "a name that holds a comma is written in double quotes, such as \"a,b\":N"},
        {"A:N(12,2", "is not of the form NAME:TYPE"},
        {"\"Note:x\":Z", "unknown type letter 'Z' for field \"Note:x\""},
    };
    for (const auto& c : cases) {
        std::vector<FieldSpec> fields;
        std::string error;
        EXPECT_FALSE(ParseSchema(c.text, fields, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << ": " << error;
    }
}

TEST(SchemaName, QuotesOnlyWhereTheNameNeedsIt) {
    const struct {
        const char* name;
        const char* written;
    } cases[] = {
        {"Price (EUR)", "Price (EUR)"},
        {"Stra\xc3\x9f"
         "e",
         "Stra\xc3\x9f"
         "e"},
        {"a b", "a b"},
        {"a,b", "\"a,b\""},
        {"Note:x", "\"Note:x\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {" x", "\" x\""},
        {"x\t", "\"x\t\""},
    };
    for (const auto& c : cases) EXPECT_EQ(SchemaName(c.name), c.written) << c.name;
}

TEST(TypeInference, PrefersNumberThenDateThenTimeThenLogical) {
    const struct {
        std::vector<const char*> cells;
        char type;
    } cases[] = {
        {{"1", "0", "1"}, 'N'},
        {{"1", "2.5", "-3"}, 'N'},
        {{"20261230", "20270101"}, 'N'},
        {{"2026-12-30", "20270101"}, 'D'},
        {{"12/30/2026", "2027-01-01"}, 'D'},
        {{"08:30:00.00", "23:59:59.99", "12:00:00"}, 'T'},
        {{"08:30:00", "2026-12-30"}, 'C'},
        {{"yes", "N", "true"}, 'L'},
        {{"1", "yes"}, 'L'},
        {{"1", "x"}, 'C'},
        {{"1", ""}, 'C'},
        {{" 12 ", "3"}, 'N'},
        {{}, 'C'},
    };
    for (const auto& c : cases) {
        TypeInference inference(1);
        for (const char* cell : c.cells) inference.Observe(0, cell);
        EXPECT_EQ(inference.TypeOf(0), c.type) << (c.cells.empty() ? "(none)" : c.cells.front());
    }
}

}  // namespace
}  // namespace dbfmt_cli
