// Tables that the writer tests fill in the same way for every writer, so
// that each file format is checked on the same records.  Table is
// DbFormatter or the library's WideTable.
#ifndef DBFMT_TESTS_WRITER_TABLES_H
#define DBFMT_TESTS_WRITER_TABLES_H

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

#include "dbfmt.h"

namespace writer_tables {

// Values that records point to; they outlive every table.
inline const double k1_5 = 1.5, k12_25 = 12.25;
inline const char kTrue = 1, kFalse = 0;

template <class Table>
void AddFields(Table& t, const std::vector<std::pair<char, const char*>>& fields) {
    for (const auto& f : fields) ASSERT_EQ(t.AddField(f.first, f.second), DBFMT_OK);
}

// Three fields, two records: the example table of the README.
template <class Table>
void FillRoad(Table& t) {
    AddFields(t, {{'C', "NAME"}, {'N', "QTY"}, {'D', "DAY"}});
    t.AddRecord('C', "Bolt", 'N', &k1_5, 'D', "20261230");
    t.AddRecord('C', "Nut", 'N', &k12_25, 'D', "20270115");
}

// Every type, names longer than a dBASE name, and "D" and "T" values longer
// than their eight characters.
template <class Table>
void FillAllSixTypes(Table& t) {
    AddFields(t, {{'C', "DESCRIPTION"},
                  {'D', "DAY"},
                  {'F', "RATE"},
                  {'L', "ok"},
                  {'N', "QTY"},
                  {'T', "TIME"},
                  {'T', "TIMESTAMP"},
                  {'T', "AT"}});
    t.AddRecord('C', "Bolt", 'D', "20261230", 'F', &k1_5, 'L', &kTrue, 'N', &k1_5, 'T', "13453099", 'T',
                "2026123012", 'T', "00000001");
    t.AddRecord('C', "Nut", 'D', "2027011599", 'F', &k12_25, 'L', &kFalse, 'N', &k12_25, 'T', "23595999", 'T',
                "00000000", 'T', "12000000");
}

// A column of numbers with different decimal counts, as real exports hold
// them: AREA's decimal count is 11 (0.12345678901), and 10036042.9767873
// padded to it is 20 characters, the column's width.
inline const double kArea = 10036042.9767873, kSmallArea = 0.12345678901, kNegativeArea = -17.5;

template <class Table>
void FillWorld(Table& t) {
    AddFields(t, {{'N', "AREA"}, {'C', "NAME"}});
    t.AddRecord('N', &kArea, 'C', "Canada");
    t.AddRecord('N', &kSmallArea, 'C', "Fiji");
    t.AddRecord('N', &kNegativeArea, 'C', "Nowhere");
}

// Non-finite numbers beside a finite one, and a logical column with a
// missing value: a null pointer, a record that ends early, and a column
// that no value reached.
template <class Table>
void FillUnknowns(Table& t) {
    static const double inf = std::numeric_limits<double>::infinity(), minus_inf = -inf,
                        nan = std::numeric_limits<double>::quiet_NaN(), k2_5 = 2.5;
    AddFields(t, {{'N', "QTY"}, {'L', "OK"}, {'L', "NEVER"}});
    t.AddRecord('N', &inf, 'L', &kTrue, 'L', nullptr);
    t.AddRecord('N', &minus_inf, 'L', nullptr, 'L', nullptr);
    t.AddRecord('N', &nan, 0);
    t.AddRecord('N', &k2_5, 'L', &kFalse, 'L', nullptr);
}

}  // namespace writer_tables

#endif  // DBFMT_TESTS_WRITER_TABLES_H
