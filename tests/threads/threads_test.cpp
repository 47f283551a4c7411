// Different objects share nothing: tables filled and written on several
// threads at once give, byte for byte, the files each gives alone (the
// dBASE header's date aside, should the day change in between).
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "dbfmt.h"
#include "temp_files.h"

namespace {

using dbfmt_test::ReadFile;
using dbfmt_test::TempDir;

constexpr int kThreads = 8;
constexpr int kRecords = 400;

void DefineFields(DbFormatter& table) {
    const char* const names[] = {"NAME", "DAY", "RATE", "OK", "QTY", "TIMESTAMP"};
    const char types[] = "CDFLNT";
    for (int i = 0; i < 6; ++i) ASSERT_EQ(table.AddField(types[i], names[i]), DBFMT_OK);
}

// Records that differ from table to table: texts of growing length, dates,
// numbers with changing decimal counts (one in exponent form), flags.
void AddRecords(DbFormatter& table, int seed, int from, int to) {
    for (int r = from; r < to; ++r) {
        const std::string name =
            "t" + std::to_string(seed) + std::string(static_cast<std::size_t>(r % 40), 'x');
        const std::string day = std::to_string(20000101 + seed * 10000 + r % 28);
        const double rate = r % 17 == 0 ? 1e20 * (seed + 1) : (seed * 1000.0 + r) / std::pow(2.0, r % 9);
        const double qty = -r * 0.25 + seed;
        const char ok = static_cast<char>(r % 3);
        const std::string time = std::to_string(10000000 + r * 7919 % 89999999);
        ASSERT_EQ(table.AddRecord('C', name.c_str(), 'D', day.c_str(), 'F', &rate, 'L', &ok, 'N', &qty, 'T',
                                  time.c_str()),
                  DBFMT_OK);
    }
}

struct Files {
    std::string dbase, delimited, columns;
};

// Fills table seed in two halves, writing all three files after each, as
// a host that adds records between writes does.
Files FillAndWrite(const TempDir& dir, int seed, const std::string& tag) {
    const std::string stem = tag + std::to_string(seed);
    const std::string dbase = dir.File(stem + ".dbf"), delimited = dir.File(stem + ".csv"),
                      columns = dir.File(stem + ".txt");
    DbFormatter table;
    DefineFields(table);
    for (const int end : {kRecords / 2, kRecords}) {
        AddRecords(table, seed, end == kRecords ? kRecords / 2 : 0, end);
        EXPECT_EQ(table.WriteDbase(dbase.c_str()), DBFMT_OK);
        EXPECT_EQ(table.WriteDelimited(delimited.c_str()), DBFMT_OK);
        EXPECT_EQ(table.WriteColumns(columns.c_str()), DBFMT_OK);
    }
    return {ReadFile(dbase), ReadFile(delimited), ReadFile(columns)};
}

std::string DateBytes(const std::string& dbase) { return dbase.substr(1, 3); }
std::string WithoutDate(std::string dbase) { return dbase.replace(1, 3, 3, '\0'); }

TEST(Threads, TablesWrittenAtOnceMatchTablesWrittenAlone) {
    TempDir dir;
    std::vector<Files> alone;
    for (int seed = 0; seed < kThreads; ++seed) alone.push_back(FillAndWrite(dir, seed, "alone"));

    std::vector<Files> together(kThreads);
    std::atomic<int> waiting{kThreads};
    std::vector<std::thread> threads;
    for (int seed = 0; seed < kThreads; ++seed) {
        threads.emplace_back([&, seed] {
            // Start together, so that the writes overlap.
            --waiting;
            while (waiting > 0) std::this_thread::yield();
            together[static_cast<std::size_t>(seed)] = FillAndWrite(dir, seed, "together");
        });
    }
    for (auto& thread : threads) thread.join();
    const std::string later_date = DateBytes(FillAndWrite(dir, 0, "later").dbase);

    for (std::size_t seed = 0; seed < kThreads; ++seed) {
        SCOPED_TRACE("table " + std::to_string(seed));
        ASSERT_GT(alone[seed].dbase.size(), 34u);
        EXPECT_EQ(WithoutDate(together[seed].dbase), WithoutDate(alone[seed].dbase));
        const std::string date = DateBytes(together[seed].dbase);
        EXPECT_TRUE(date == DateBytes(alone[seed].dbase) || date == later_date);
        EXPECT_EQ(together[seed].delimited, alone[seed].delimited);
        EXPECT_EQ(together[seed].columns, alone[seed].columns);
    }
}

}  // namespace
