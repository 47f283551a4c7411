// Widths and decimal counts that a host sets, over a grid: every writer
// stays inside its buffers (valgrind and the sanitizers run this too), and
// every number cell of every file is blank, stars, or a text that reads
// back as the stored number: never another number.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "dbfmt.h"
#include "temp_files.h"

namespace {

using dbfmt_test::ReadFile;
using dbfmt_test::TempDir;

// Magnitudes from 1e-300 to 1e300, both signs, the edges of the point form
// (1e-253 and 1e253 on either side of its 254 characters), the 15-digit
// rounding edges, whole numbers, and values that are no numbers.
const std::vector<double>& GridValues() {
    static const std::vector<double> values = {1e-300,
                                               -1e-300,
                                               1e-254,
                                               1e-253,
                                               2.5e-200,
                                               1e-20,
                                               -2.5e-7,
                                               2.5e-7,
                                               1e-5,
                                               0.0001,
                                               0.125,
                                               -0.5,
                                               0.5,
                                               1.0 / 3,
                                               0.0,
                                               -0.0,
                                               1.0,
                                               -3.0,
                                               12.25,
                                               1234.5,
                                               99999.5,
                                               999999999999999.0,
                                               1e15,
                                               1.23456789012345e15,
                                               9999999999999998.0,
                                               2.22222222222222e17,
                                               -9.99999999999999e18,
                                               1e19,
                                               1e20,
                                               1.5e20,
                                               1e100,
                                               1e252,
                                               1e253,
                                               1e254,
                                               -1e300,
                                               1e300,
                                               DBL_MAX,
                                               std::numeric_limits<double>::infinity(),
                                               std::numeric_limits<double>::quiet_NaN()};
    return values;
}

// The stored number of each record (every field of a record holds the same).
std::vector<std::string> StoredTexts(const DbFormatter& table) {
    std::vector<std::string> texts;
    for (const RecordNode* node = table.firstRecord; node != nullptr; node = node->next) {
        const std::string text = node->text;
        texts.push_back(text.substr(0, text.find('\n')));
    }
    return texts;
}

bool IsNonFinite(const std::string& stored) {
    return stored.find("inf") != std::string::npos || stored.find("nan") != std::string::npos;
}

// A cell holds the stored number: it reads back as the same double, with
// nothing left over.
void ExpectSameNumber(const std::string& cell, const std::string& stored, const std::string& where,
                      unsigned decimals) {
    char* end = nullptr;
    const double read = std::strtod(cell.c_str(), &end);
    EXPECT_TRUE(!cell.empty() && *end == '\0' && read == std::strtod(stored.c_str(), nullptr))
        << where << ", decimals " << decimals << ": cell \"" << cell << "\" for stored " << stored;
}

// Every number field of the dBASE file: blank for inf and nan, else stars
// or the number, right-justified (no trailing blank).  The stored text
// itself, where it is in point form and no longer than the field, always
// fits: no stars there.
void CheckDbaseCells(const DbFormatter& table, const std::vector<std::string>& stored_texts,
                     const std::string& file, const std::string& where) {
    const std::size_t records_at = 33 + 32 * static_cast<std::size_t>(table.fieldCount);
    std::size_t record_length = 1;
    for (int i = 0; i < table.fieldCount; ++i)
        record_length += static_cast<unsigned char>(file[32 + 32 * i + 16]);
    ASSERT_EQ(file.size(), records_at + record_length * static_cast<std::size_t>(table.recordCount) + 1)
        << where;
    for (int r = 0; r < table.recordCount; ++r) {
        const std::string& stored = stored_texts[static_cast<std::size_t>(r)];
        std::size_t at = records_at + static_cast<std::size_t>(r) * record_length + 1;
        for (int i = 0; i < table.fieldCount; ++i) {
            const std::size_t length = static_cast<unsigned char>(file[32 + 32 * i + 16]);
            const std::size_t blanks = std::min(file.find_first_not_of(' ', at), at + length) - at;
            const std::string cell = file.substr(at + blanks, length - blanks);
            at += length;
            const unsigned decimals = table.fieldDecimals[i];
            if (IsNonFinite(stored)) {
                EXPECT_EQ(cell, "") << where << ", decimals " << decimals;
                continue;
            }
            if (cell.size() == length && cell.find_first_not_of('*') == std::string::npos) {
                const bool point_form = stored.find('e') == std::string::npos;
                EXPECT_FALSE(point_form && stored.size() - (stored.back() == '.' ? 1 : 0) <= length)
                    << where << ", decimals " << decimals << ": stars for " << stored;
                continue;
            }
            ExpectSameNumber(cell, stored, where, decimals);
        }
    }
}

// Every cell of the comma-separated file after its header: the number.
void CheckDelimitedCells(const DbFormatter& table, const std::vector<std::string>& stored_texts,
                         const std::string& file, const std::string& where) {
    std::size_t at = file.find("\r\n") + 2;
    for (int r = 0; r < table.recordCount; ++r) {
        const std::string& stored = stored_texts[static_cast<std::size_t>(r)];
        const std::size_t end = file.find("\r\n", at);
        ASSERT_NE(end, std::string::npos) << where;
        const std::string line = file.substr(at, end - at);
        at = end + 2;
        std::size_t start = 0;
        for (int i = 0; i < table.fieldCount; ++i) {
            const std::size_t comma = line.find(',', start);
            const std::string cell = line.substr(start, comma - start);
            start = comma + 1;
            if (IsNonFinite(stored)) {
                EXPECT_EQ(cell, stored) << where;
            } else {
                ExpectSameNumber(cell, stored, where, table.fieldDecimals[i]);
            }
        }
    }
}

// Letter of field i: 'N' and 'F' in turn, 0 past the table's fields (the
// list ends there).
int Letter(const DbFormatter& table, int i) { return i < table.fieldCount ? (i % 2 == 0 ? 'N' : 'F') : 0; }

// A record that gives value to every field, as a host lists it.
std::int32_t AddRow(DbFormatter& table, const double* value) {
#define GRID_PAIR(i) Letter(table, i), value
#define GRID_PAIRS8(i)                                                                                      \
    GRID_PAIR(i), GRID_PAIR(i + 1), GRID_PAIR(i + 2), GRID_PAIR(i + 3), GRID_PAIR(i + 4), GRID_PAIR(i + 5), \
        GRID_PAIR(i + 6), GRID_PAIR(i + 7)
    return table.AddRecord(GRID_PAIRS8(0), GRID_PAIRS8(8), GRID_PAIRS8(16), GRID_PAIRS8(24), GRID_PAIRS8(32),
                           GRID_PAIRS8(40), GRID_PAIRS8(48), GRID_PAIRS8(56));
#undef GRID_PAIRS8
#undef GRID_PAIR
}

// A table of one number field per decimal count, a record per value, each
// written at every width with every writer asked for.
void WriteGrid(const std::vector<std::uint16_t>& widths, const std::vector<std::uint16_t>& decimals,
               bool text_files) {
    ASSERT_LE(decimals.size(), static_cast<std::size_t>(DBFMT_MAX_FIELDS));
    DbFormatter table;
    for (std::size_t i = 0; i < decimals.size(); ++i) {
        ASSERT_EQ(table.AddField(i % 2 == 0 ? 'N' : 'F', ("V" + std::to_string(i)).c_str()), DBFMT_OK);
    }
    for (const double& value : GridValues()) ASSERT_EQ(AddRow(table, &value), DBFMT_OK);
    const std::vector<std::string> stored = StoredTexts(table);
    TempDir dir;
    const std::string dbf = dir.File("g.dbf"), csv = dir.File("g.csv"), txt = dir.File("g.txt");
    for (const std::uint16_t width : widths) {
        for (std::size_t i = 0; i < decimals.size(); ++i) {
            table.fieldWidths[i] = width;
            table.fieldDecimals[i] = decimals[i];
        }
        const std::string where = "width " + std::to_string(width);
        ASSERT_EQ(table.WriteDbase(dbf.c_str()), DBFMT_OK) << where;
        CheckDbaseCells(table, stored, ReadFile(dbf), where);
        if (!text_files) continue;
        ASSERT_EQ(table.WriteDelimited(csv.c_str()), DBFMT_OK) << where;
        CheckDelimitedCells(table, stored, ReadFile(csv), where);
        ASSERT_EQ(table.WriteColumns(txt.c_str()), DBFMT_OK) << where;
    }
}

std::vector<std::uint16_t> Counts(int first, int last, std::vector<std::uint16_t> more) {
    std::vector<std::uint16_t> counts;
    for (int n = first; n <= last; ++n) counts.push_back(static_cast<std::uint16_t>(n));
    counts.insert(counts.end(), more.begin(), more.end());
    return counts;
}

TEST(HostSetFigures, WidthsAndDecimalsOfTheGrid) {
    WriteGrid(Counts(0, 40, {253, 254, 255}), Counts(0, 40, {254, 255}), true);
}

// The largest figures, where the zeros of padding alone would pass any
// buffer sized from a width; the dBASE file only, as the text files write
// every zero.
TEST(HostSetFigures, LargestFigures) {
    WriteGrid({254, 255, 1000, 65535}, {253, 254, 255, 1000, 65535}, false);
}

}  // namespace
