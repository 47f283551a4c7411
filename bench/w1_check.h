// Checks that a file written from W1 (see w1.h) holds W1's N records, so
// that a timed run counts only when it wrote what it stands for.  The
// values are compared with w1::Make(i) field by field, by name: texts as
// they are, numbers by value (whatever width or decimal count the writer
// chose), dates in any of the forms the writers and readers use
// (YYYYMMDD, MM/DD/YYYY, YYYY/MM/DD, YYYY-MM-DD) and logicals as T or F.
// A mismatch ends the program, naming the file, the record and the field.
#ifndef DBFMT_BENCH_W1_CHECK_H
#define DBFMT_BENCH_W1_CHECK_H

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "measure.h"
#include "w1.h"

namespace w1 {

namespace check_detail {

inline std::string Trimmed(const char* begin, const char* end) {
    while (begin < end && *begin == ' ') ++begin;
    while (end > begin && end[-1] == ' ') --end;
    if (end - begin >= 2 && *begin == '"' && end[-1] == '"') {
        ++begin;
        --end;
    }
    return std::string(begin, end);
}

// YYYYMMDD from any of the date forms named above, or the text itself.
inline std::string DateDigits(const std::string& text) {
    if (text.size() != 10) return text;
    if (text[2] == '/' && text[5] == '/') return text.substr(6, 4) + text.substr(0, 2) + text.substr(3, 2);
    if (text[4] == text[7] && (text[4] == '/' || text[4] == '-'))
        return text.substr(0, 4) + text.substr(5, 2) + text.substr(8, 2);
    return text;
}

inline bool SameNumber(const std::string& text, double expected) {
    if (text.empty()) return false;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return *end == '\0' && value == expected;
}

// Which W1 field each column of the file is, by its name; every W1 field
// must be there.
inline std::vector<int> FieldsByName(const std::vector<std::string>& names, const std::string& path) {
    std::vector<int> fields;
    bool seen[kFieldCount] = {};
    for (const std::string& name : names) {
        int field = -1;
        for (int f = 0; f < kFieldCount; ++f) {
            if (name == kNames[f]) field = f;
        }
        if (field < 0) measure::Fail(path + ": unexpected column " + name);
        seen[field] = true;
        fields.push_back(field);
    }
    for (int f = 0; f < kFieldCount; ++f) {
        if (!seen[f]) measure::Fail(path + ": no column " + kNames[f]);
    }
    return fields;
}

inline void CheckValue(const std::string& path, long record, const Values& v, int field,
                       const std::string& text) {
    bool same = false;
    switch (kTypes[field]) {
        case 'C':
            same = text == v.name;
            break;
        case 'N':
            same = SameNumber(text, v.qty);
            break;
        case 'F':
            same = SameNumber(text, v.price);
            break;
        case 'D':
            same = DateDigits(text) == v.day;
            break;
        default:
            same = text == (v.ok != 0 ? "T" : "F");
            break;
    }
    if (!same) {
        measure::Fail(path + ": record " + std::to_string(record) + ", " + kNames[field] + " is \"" + text +
                      "\", not W1's value");
    }
}

inline unsigned Little(const std::string& bytes, std::size_t at, int size) {
    unsigned value = 0;
    for (int b = size - 1; b >= 0; --b) value = value << 8 | static_cast<unsigned char>(bytes[at + b]);
    return value;
}

}  // namespace check_detail

// A dBASE file: its header's record count is n, its size is the header,
// n records of the header's record length and the end-of-file byte, and
// every record is live and holds W1's values.
inline void CheckDbaseFile(const std::string& path, long n) {
    using namespace check_detail;
    const std::string bytes = measure::ReadWhole(path);
    if (bytes.size() < 33) measure::Fail(path + ": too short for a dBASE file");
    const unsigned count = Little(bytes, 4, 4);
    const unsigned header_length = Little(bytes, 8, 2);
    const unsigned record_length = Little(bytes, 10, 2);
    if (count != static_cast<unsigned long>(n))
        measure::Fail(path + ": " + std::to_string(count) + " records in the header, not " +
                      std::to_string(n));
    const std::size_t expected_size = header_length + static_cast<std::size_t>(n) * record_length + 1;
    if (bytes.size() != expected_size || bytes.back() != '\x1a') {
        measure::Fail(path + ": " + std::to_string(bytes.size()) + " bytes, not the " +
                      std::to_string(expected_size) + " of its header, records and end byte");
    }
    std::vector<std::string> names;
    std::vector<unsigned> lengths;
    for (std::size_t at = 32; at + 32 <= header_length && bytes[at] != '\x0d'; at += 32) {
        const std::size_t name_end = bytes.find('\0', at);
        names.push_back(Trimmed(&bytes[at], &bytes[at] + (name_end < at + 11 ? name_end - at : 11)));
        lengths.push_back(static_cast<unsigned char>(bytes[at + 16]));
    }
    const std::vector<int> fields = FieldsByName(names, path);
    unsigned cells_length = 1;
    for (unsigned length : lengths) cells_length += length;
    if (cells_length != record_length)
        measure::Fail(path + ": the fields' lengths do not add up to a record");
    for (long r = 0; r < n; ++r) {
        const char* record = bytes.data() + header_length + static_cast<std::size_t>(r) * record_length;
        if (record[0] != ' ') measure::Fail(path + ": record " + std::to_string(r) + " is not live");
        const char* cell = record + 1;
        const Values v = Make(r);
        for (std::size_t c = 0; c < fields.size(); ++c) {
            CheckValue(path, r, v, fields[c], Trimmed(cell, cell + lengths[c]));
            cell += lengths[c];
        }
    }
}

// A comma-separated file: a header line naming W1's fields, then n lines
// of W1's values (LF or CR LF ends).
inline void CheckCsvFile(const std::string& path, long n) {
    using namespace check_detail;
    const std::string text = measure::ReadWhole(path);
    std::vector<int> fields;
    long row = -1;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::size_t line_end = end > start && text[end - 1] == '\r' ? end - 1 : end;
        std::vector<std::string> cells;
        for (std::size_t cell = start;;) {
            const std::size_t comma = text.find(',', cell);
            const std::size_t cell_end = comma < line_end ? comma : line_end;
            cells.push_back(Trimmed(text.data() + cell, text.data() + cell_end));
            if (cell_end == line_end) break;
            cell = cell_end + 1;
        }
        if (row < 0) {
            fields = FieldsByName(cells, path);
        } else {
            if (row >= n) measure::Fail(path + ": more than " + std::to_string(n) + " rows");
            if (cells.size() != fields.size())
                measure::Fail(path + ": row " + std::to_string(row) + " has not one cell per column");
            const Values v = Make(row);
            for (std::size_t c = 0; c < cells.size(); ++c) CheckValue(path, row, v, fields[c], cells[c]);
        }
        ++row;
        start = end + 1;
    }
    if (row != n)
        measure::Fail(path + ": " + std::to_string(row < 0 ? 0 : row) + " rows, not " + std::to_string(n));
}

}  // namespace w1

#endif  // DBFMT_BENCH_W1_CHECK_H
