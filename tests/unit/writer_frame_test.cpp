// What the three writers share: the checks before a file is touched, the
// open (its error codes, creating or emptying), and that writing leaves the
// table as it was, so writes repeat and records can be added between them.
#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <string>

#include "dbfmt.h"
#include "temp_files.h"

namespace {

using dbfmt_test::Exists;
using dbfmt_test::ReadFile;
using dbfmt_test::TempDir;
using dbfmt_test::WriteFile;

#ifdef _WIN32
constexpr std::int32_t kMissingDirectory = 3;  // ERROR_PATH_NOT_FOUND
constexpr std::int32_t kPathIsDirectory = 5;   // ERROR_ACCESS_DENIED
#else
constexpr std::int32_t kMissingDirectory = ENOENT;
constexpr std::int32_t kPathIsDirectory = EISDIR;
#endif

struct Writer {
    const char* name;
    std::int32_t (DbFormatter::*write)(const char*);
};

void PrintTo(const Writer& w, std::ostream* os) { *os << w.name; }

class WriterFrameTest : public testing::TestWithParam<Writer> {
protected:
    std::int32_t Write(DbFormatter& table, const std::string& path) {
        return (table.*GetParam().write)(path.c_str());
    }
    // The file's bytes; a dBASE file's date of last update is cleared,
    // since two writes may straddle midnight.
    std::string Written(const std::string& path) {
        std::string file = ReadFile(path);
        if (GetParam().write == &DbFormatter::WriteDbase && file.size() >= 4) file.replace(1, 3, 3, '\0');
        return file;
    }
    TempDir dir;
};

TEST_P(WriterFrameTest, NoFieldsTouchesNoFile) {
    DbFormatter table;
    const std::string missing = dir.File("missing"), existing = dir.File("existing");
    WriteFile(existing, "keep");
    EXPECT_EQ(Write(table, missing), DBFMT_INVALID);
    EXPECT_EQ(Write(table, existing), DBFMT_INVALID);
    EXPECT_FALSE(Exists(missing));
    EXPECT_EQ(ReadFile(existing), "keep");
}

TEST_P(WriterFrameTest, NullPathIsInvalid) {
    DbFormatter table;
    ASSERT_EQ(table.AddField('C', "A"), DBFMT_OK);
    EXPECT_EQ((table.*GetParam().write)(nullptr), DBFMT_INVALID);
}

TEST_P(WriterFrameTest, FailedOpenReturnsSystemCodeAndCreatesNothing) {
    DbFormatter table;
    ASSERT_EQ(table.AddField('C', "A"), DBFMT_OK);
    ASSERT_EQ(table.AddRecord('C', "x"), DBFMT_OK);
    const std::string in_missing = dir.File("no-such-dir") + "/t.out";
    EXPECT_EQ(Write(table, in_missing), kMissingDirectory);
    EXPECT_FALSE(Exists(dir.File("no-such-dir")));
    EXPECT_EQ(Write(table, dir.path().string()), kPathIsDirectory);
}

// The open empties a longer file, so a second write leaves exactly what
// the first did; and a record added between writes appears in the next as
// if the table had held it from the start.
TEST_P(WriterFrameTest, RepeatedWritesFollowTheTable) {
    const double qty = 1.5, more = 12.25;
    DbFormatter table, whole;
    for (DbFormatter* t : {&table, &whole}) {
        ASSERT_EQ(t->AddField('C', "NAME"), DBFMT_OK);
        ASSERT_EQ(t->AddField('N', "QTY"), DBFMT_OK);
        ASSERT_EQ(t->AddRecord('C', "Bolt", 'N', &qty), DBFMT_OK);
    }
    const std::string path = dir.File("t.out"), fresh = dir.File("fresh.out");
    WriteFile(path, std::string(4096, 'z'));
    ASSERT_EQ(Write(table, path), DBFMT_OK);
    const std::string first = Written(path);
    ASSERT_EQ(Write(table, path), DBFMT_OK);
    EXPECT_EQ(Written(path), first);
    ASSERT_EQ(Write(table, fresh), DBFMT_OK);
    EXPECT_EQ(Written(fresh), first);

    ASSERT_EQ(table.AddRecord('C', "Nut", 'N', &more), DBFMT_OK);
    ASSERT_EQ(whole.AddRecord('C', "Nut", 'N', &more), DBFMT_OK);
    ASSERT_EQ(Write(table, path), DBFMT_OK);
    ASSERT_EQ(Write(whole, fresh), DBFMT_OK);
    EXPECT_EQ(Written(path), Written(fresh));
    EXPECT_NE(Written(path), first);
}

INSTANTIATE_TEST_SUITE_P(AllWriters, WriterFrameTest,
                         testing::Values(Writer{"Dbase", &DbFormatter::WriteDbase},
                                         Writer{"Delimited", &DbFormatter::WriteDelimited},
                                         Writer{"Columns", &DbFormatter::WriteColumns}),
                         [](const testing::TestParamInfo<Writer>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
