// Records followed for their figures alone give the figures and number
// texts that the same records added to a table give.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "dbfmt.h"
#include "table/wide_table.h"

namespace {

struct Column {
    char type;
    std::vector<const void*> values;  // one a record; null: missing
};

struct Outcome {
    std::vector<std::int32_t> results;
    std::vector<unsigned> widths;
    std::vector<unsigned> decimals;
    std::vector<std::string> number_texts;  // "field:text", in order
    std::int32_t records = 0;
    bool operator==(const Outcome& other) const {
        return results == other.results && widths == other.widths && decimals == other.decimals &&
               number_texts == other.number_texts && records == other.records;
    }
};

void DefineColumns(dbfmt::WideTable& table, const std::vector<Column>& columns) {
    for (std::size_t i = 0; i < columns.size(); ++i)
        ASSERT_EQ(table.AddField(columns[i].type, ("F" + std::to_string(i)).c_str()), DBFMT_OK);
}

void TakeFigures(const dbfmt::WideTable& table, Outcome& outcome) {
    outcome.widths.assign(table.fieldWidths, table.fieldWidths + table.fieldCount);
    outcome.decimals.assign(table.fieldDecimals, table.fieldDecimals + table.fieldCount);
}

// Record r of columns as letters and values.
void RecordOf(const std::vector<Column>& columns, std::size_t r, std::vector<int>& letters,
              std::vector<const void*>& values) {
    letters.clear();
    values.clear();
    for (const Column& column : columns) {
        letters.push_back(column.type);
        values.push_back(column.values[r]);
    }
}

Outcome Added(const std::vector<Column>& columns, std::size_t records) {
    dbfmt::WideTable table;
    DefineColumns(table, columns);
    Outcome outcome;
    std::vector<int> letters;
    std::vector<const void*> values;
    for (std::size_t r = 0; r < records; ++r) {
        RecordOf(columns, r, letters, values);
        outcome.results.push_back(table.AddRecordFrom(letters.data(), values.data(), letters.size()));
        if (outcome.results.back() == DBFMT_OK) ++outcome.records;
    }
    // The stored numbers, read back from the record texts.
    for (const RecordNode* node = table.firstRecord; node != nullptr; node = node->next) {
        const std::string text = node->text;
        std::size_t at = 0;
        for (std::size_t i = 0; i < columns.size() && at < text.size(); ++i) {
            const std::size_t end = text.find('\n', at);
            const std::string value = text.substr(at, end - at);
            if ((columns[i].type == 'N' || columns[i].type == 'F') && !value.empty())
                outcome.number_texts.push_back(std::to_string(i) + ":" + value);
            at = end + 1;
        }
    }
    TakeFigures(table, outcome);
    return outcome;
}

void SeeNumber(void* context, int field, const char* text, std::size_t length) {
    static_cast<std::vector<std::string>*>(context)->push_back(std::to_string(field) + ":" +
                                                               std::string(text, length));
}

Outcome Followed(const std::vector<Column>& columns, std::size_t records) {
    dbfmt::WideTable table;
    DefineColumns(table, columns);
    Outcome outcome;
    dbfmt::RecordFigures figures;
    std::vector<std::string> seen;
    figures.seen = &SeeNumber;
    figures.context = &seen;
    std::vector<int> letters;
    std::vector<const void*> values;
    for (std::size_t r = 0; r < records; ++r) {
        RecordOf(columns, r, letters, values);
        const std::size_t before = seen.size();
        outcome.results.push_back(
            table.FollowRecordFrom(figures, letters.data(), values.data(), letters.size()));
        // A refused record's numbers are not part of the table's.
        if (outcome.results.back() != DBFMT_OK) seen.resize(before);
    }
    table.SettleNumberWidths(figures);
    EXPECT_EQ(table.recordCount, 0);
    EXPECT_EQ(table.firstRecord, nullptr);
    outcome.records = figures.records;
    outcome.number_texts = seen;
    TakeFigures(table, outcome);
    return outcome;
}

// Numbers of every form the table stores: whole, with a fraction, at 15
// digits, in exponent form (kept or with a point form), tiny, negative,
// non-finite.
std::vector<double> NumberForms() {
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> forms = {0.0,
                                 -0.0,
                                 1.0,
                                 12.0,
                                 -3.5,
                                 0.125,
                                 1.0 / 3.0,
                                 2207.01,
                                 1234567890123.5,
                                 1e15,
                                 1.23456789012345e15,
                                 1e20,
                                 1e-05,
                                 -2.5e-07,
                                 9e-282,
                                 1e300,
                                 0.1000000000001,
                                 99.99,
                                 inf,
                                 -inf,
                                 std::nan("")};
    std::mt19937 random(7);
    std::uniform_int_distribution<int> exponent(-8, 18);
    std::uniform_int_distribution<int> mantissa(-999999, 999999);
    for (int i = 0; i < 200; ++i) forms.push_back(mantissa(random) * std::pow(10.0, exponent(random) - 6));
    return forms;
}

TEST(RecordFigures, NumbersGiveTheFiguresAndTextsAddRecordGives) {
    const std::vector<double> forms = NumberForms();
    std::mt19937 random(11);
    for (int run = 0; run < 300; ++run) {
        SCOPED_TRACE(run);
        // A few numbers at a time, so that decimal counts grow after wide
        // numbers, and the other way round.
        std::uniform_int_distribution<std::size_t> count(1, 8), pick(0, forms.size());
        const std::size_t records = count(random);
        std::vector<Column> columns = {{'N', {}}, {'F', {}}};
        for (Column& column : columns) {
            for (std::size_t r = 0; r < records; ++r) {
                const std::size_t at = pick(random);
                column.values.push_back(at == forms.size() ? nullptr : &forms[at]);
            }
        }
        EXPECT_EQ(Followed(columns, records), Added(columns, records));
    }
}

TEST(RecordFigures, OtherValuesAndRefusalsAsAddRecord) {
    const double number = 12.5;
    const struct {
        const char* what;
        std::vector<Column> columns;
    } cases[] = {
        {"texts, dates, times, flags and missing values",
         {{'C', {"ab", "", nullptr, "a longer text"}},
          {'D', {"20240131", nullptr, "2024-01-31", ""}},
          {'T', {"12:30:00", "12:30:00.25", nullptr, "123000"}},
          {'L', {"\1", "", nullptr, "\1"}},
          {'N', {&number, nullptr, &number, nullptr}}}},
        {"a text holding a newline is refused, the others taken",
         {{'C', {"one", "two\nlines", "three"}}, {'N', {&number, &number, nullptr}}}},
        {"a date holding a newline", {{'D', {"2024\n", "20240131"}}, {'C', {"x", "y"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t records = c.columns.front().values.size();
        EXPECT_EQ(Followed(c.columns, records), Added(c.columns, records));
    }
    // A letter not the field's, and a table without fields.
    dbfmt::WideTable table;
    ASSERT_EQ(table.AddField('N', "QTY"), DBFMT_OK);
    dbfmt::RecordFigures figures;
    const int wrong[] = {'C'};
    const void* text[] = {"x"};
    EXPECT_EQ(table.FollowRecordFrom(figures, wrong, text, 1), table.AddRecordFrom(wrong, text, 1));
    dbfmt::WideTable empty;
    EXPECT_EQ(empty.FollowRecordFrom(figures, wrong, text, 1), DBFMT_INVALID);
    EXPECT_EQ(figures.records, 0);
}

}  // namespace
