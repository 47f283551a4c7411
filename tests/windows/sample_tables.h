// The tables that every build writes for the byte comparison between Linux
// and both Windows DLLs: the road example and a table of all six types.
// Table is anything with DbFormatter's five operations: the class itself on
// Linux and in hosts linked with an import library, the entry points bound
// by number on Windows.  DescribeTable gives what a host reads of the public
// members, to be compared in the same way.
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

// The public members as text: counts, each field's letter, name and
// figures, each record's text (its newlines shown as '|'), and whether
// currentRecord is the chain's last record.
inline std::string DescribeTable(const DbFormatter& table) {
    struct Text {
        std::string value;
        Text& operator<<(const char* s) {
            value += s;
            return *this;
        }
        Text& operator<<(unsigned long n) {
            char digits[24];
            char* first = digits + sizeof digits - 1;
            *first = '\0';
            do {
                *--first = static_cast<char>('0' + n % 10);
            } while ((n /= 10) != 0);
            value += first;
            return *this;
        }
    } out;
    out << "fields " << static_cast<unsigned long>(table.fieldCount) << ", records "
        << static_cast<unsigned long>(table.recordCount) << "\n";
    for (int i = 0; i < table.fieldCount; ++i) {
        const char letter[] = {table.fieldTypes[i], '\0'};
        out << "field " << static_cast<unsigned long>(i) << ": " << letter << " " << table.fieldNames[i]
            << ", width " << static_cast<unsigned long>(table.fieldWidths[i]) << ", decimals "
            << static_cast<unsigned long>(table.fieldDecimals[i]) << "\n";
    }
    const RecordNode* last = nullptr;
    const RecordNode* node = table.firstRecord;
    for (int i = 0; i < table.recordCount && node != nullptr; ++i, node = node->next) {
        out << "record " << static_cast<unsigned long>(i) << ": ";
        for (const char* c = node->text; *c != '\0'; ++c) {
            const char shown[] = {*c == '\n' ? '|' : *c, '\0'};
            out << shown;
        }
        out << "\n";
        last = node;
    }
    out << (table.recordCount > 0 && table.currentRecord == last && last->next == nullptr
                ? "currentRecord is the last record\n"
                : "currentRecord is not the last record\n");
    return out.value;
}

}  // namespace sample

#endif  // DBFMT_TESTS_WINDOWS_SAMPLE_TABLES_H
