// Tables that the writer tests fill in the same way for every writer, so
// that each file format is checked on the same records.
#ifndef DBFMT_TESTS_WRITER_TABLES_H
#define DBFMT_TESTS_WRITER_TABLES_H

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "dbfmt.h"

namespace writer_tables {

// Values that records point to; they outlive every table.
inline const double k1_5 = 1.5, k12_25 = 12.25;
inline const char kTrue = 1, kFalse = 0;

inline void AddFields(DbFormatter& t, const std::vector<std::pair<char, const char*>>& fields) {
    for (const auto& f : fields) ASSERT_EQ(t.AddField(f.first, f.second), DBFMT_OK);
}

// Three fields, two records: the example table of the README.
inline void FillRoad(DbFormatter& t) {
    AddFields(t, {{'C', "NAME"}, {'N', "QTY"}, {'D', "DAY"}});
    t.AddRecord('C', "Bolt", 'N', &k1_5, 'D', "20261230");
    t.AddRecord('C', "Nut", 'N', &k12_25, 'D', "20270115");
}

// Every type, names longer than a dBASE name, and "D" and "T" values longer
// than their eight characters.
inline void FillAllSixTypes(DbFormatter& t) {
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

}  // namespace writer_tables

#endif  // DBFMT_TESTS_WRITER_TABLES_H
