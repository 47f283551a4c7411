// The tables that every build writes for the byte comparison between Linux
// and both Windows DLLs: the road example and a table of all six types.
// Table is anything with DbFormatter's five operations: the class itself on
// Linux, the entry points bound by number on Windows.
#ifndef DBFMT_TESTS_WINDOWS_SAMPLE_TABLES_H
#define DBFMT_TESTS_WINDOWS_SAMPLE_TABLES_H

#include <cstdint>
#include <cstdio>
#include <string>

#include "dbfmt.h"

namespace sample {

inline bool Expect(const char* what, std::int32_t result, std::int32_t expected = DBFMT_OK) {
    if (result == expected) return true;
    std::fprintf(stderr, "%s: result %d, expected %d\n", what, result, expected);
    return false;
}

// Writes name.dbf, name.csv and name.txt into folder (which ends in a
// separator, or is empty).
template <class Table>
bool WriteAll(Table& table, const std::string& folder, const char* name) {
    const std::string base = folder + name;
    return Expect("WriteDbase", table.WriteDbase((base + ".dbf").c_str())) &&
           Expect("WriteDelimited", table.WriteDelimited((base + ".csv").c_str())) &&
           Expect("WriteColumns", table.WriteColumns((base + ".txt").c_str()));
}

template <class Table>
bool FillRoad(Table& table) {
    const double bolt = 1.5;
    const double nut = 12.25;
    return Expect("AddField NAME", table.AddField('C', "NAME")) &&
           Expect("AddField QTY", table.AddField('N', "QTY")) &&
           Expect("AddField DAY", table.AddField('D', "DAY")) &&
           Expect("AddRecord Bolt", table.AddRecord('C', "Bolt", 'N', &bolt, 'D', "20261230")) &&
           Expect("AddRecord Nut", table.AddRecord('C', "Nut", 'N', &nut, 'D', "20270115"));
}

// Every type, numbers in point and exponent form, a negative fraction, a
// whole number, both flags, an empty text, a record cut short by a 0 letter
// and a field added after records exist.
template <class Table>
bool FillSixTypes(Table& table) {
    const double ratios[] = {0.125, -3.0, 1e20};
    const double quantities[] = {42.0, -0.5, 1234567.891};
    const char yes = 1;
    const char no = 0;
    return Expect("AddField NAME", table.AddField('C', "NAME")) &&
           Expect("AddField DAY", table.AddField('D', "DAY")) &&
           Expect("AddField RATIO", table.AddField('F', "RATIO")) &&
           Expect("AddField OK", table.AddField('L', "OK")) &&
           Expect("AddField QTY", table.AddField('N', "QTY")) &&
           Expect("AddField AT", table.AddField('T', "AT")) &&
           Expect("AddRecord 1", table.AddRecord('C', "Washer, flat", 'D', "20260101", 'F', &ratios[0], 'L',
                                                 &yes, 'N', &quantities[0], 'T', "08153000")) &&
           Expect("AddRecord 2", table.AddRecord('C', "", 'D', "19991231", 'F', &ratios[1], 'L', &no, 'N',
                                                 &quantities[1], 'T', "23595999")) &&
           Expect("AddRecord 3", table.AddRecord('C', "  spaced  ", 'D', "20000229", 'F', &ratios[2], 0)) &&
           Expect("AddField NOTE", table.AddField('C', "A_LONGER_NOTE_NAME")) &&
           Expect("AddRecord 4", table.AddRecord('C', "last", 'D', "20261231", 'F', &ratios[0], 'L', &yes,
                                                 'N', &quantities[2], 'T', "00000001", 'C', "note"));
}

template <class Table>
bool WriteSampleTables(Table& road, Table& six_types, const std::string& folder) {
    return FillRoad(road) && WriteAll(road, folder, "road") && FillSixTypes(six_types) &&
           WriteAll(six_types, folder, "six_types");
}

}  // namespace sample

#endif  // DBFMT_TESTS_WINDOWS_SAMPLE_TABLES_H
