// The dBASE reader's layouts: tables written by other programs, read cell
// by cell against dbfread's values of them, and headers broken in each
// way the reader refuses or warns of.
#include "input/dbase/dbase_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "dbase_tables.h"

#ifndef DBFMT_DBASE_DATA_DIR
#    define DBFMT_DBASE_DATA_DIR "tests/command/data/dbase"
#endif

namespace dbfmt_cli {
namespace {

using dbfmt_test::BuildTable;
using dbfmt_test::Put16;
using dbfmt_test::Put32;
using dbfmt_test::TableField;

std::string ReadData(const std::string& name) {
    std::ifstream in(std::string(DBFMT_DBASE_DATA_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string FromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

std::vector<std::string> Split(const std::string& line, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(line);
    for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
    return parts;
}

// What dump_dbfread.py wrote of a table (see its description of the form).
struct DbfreadValues {
    std::string version, encoding;
    std::vector<std::vector<std::string>> fields;  // name, type, length, decimals
    std::vector<std::vector<std::string>> live, deleted;
};

DbfreadValues ReadDbfreadValues(const std::string& name) {
    DbfreadValues values;
    std::stringstream in(ReadData(name + ".dbfread.txt"));
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> words = Split(line, line.find('\t') != std::string::npos ? '\t' : ' ');
        if (words.empty() || words[0] == "#") continue;
        const std::vector<std::string> rest(words.begin() + 1, words.end());
        if (words[0] == "version") values.version = words[1];
        if (words[0] == "encoding") values.encoding = words[1];
        if (words[0] == "field") values.fields.push_back(rest);
        if (words[0] == "live") values.live.push_back(rest);
        if (words[0] == "deleted") values.deleted.push_back(rest);
    }
    return values;
}

// The cell holds the value dbfread read.  dbfread gives a blank text as
// "" and a memo-less memo field as None, both missing here; it reads
// Visual FoxPro's stored bytes where _NullFlags says null ("null:").
void ExpectDbfreadValue(const DbaseLayout& layout, const DbaseField& field, const DbaseCell& cell,
                        const std::string& expected) {
    const std::size_t colon = expected.find(':');
    const std::string kind = expected.substr(0, colon);
    const std::string value = colon == std::string::npos ? "" : expected.substr(colon + 1);
    const std::string text(cell.text);
    if (kind == "none" || kind == "null" || expected == "text:") {
        EXPECT_EQ(cell.state, DbaseCellState::kMissing) << text;
        return;
    }
    if (kind == "bytes") {
        EXPECT_EQ(cell.state, DbaseCellState::kNotRead);
        return;
    }
    ASSERT_EQ(cell.state, DbaseCellState::kValue);
    if (kind == "text" && field.form == DbaseValueForm::kMemo && layout.memo_kind == DbaseMemoKind::kDbase4) {
        // dbfread takes a dBASE IV memo's length as not counting the 8
        // bytes before the text, so it reads 8 bytes past the memo.
        const std::string read = FromHex(value);
        ASSERT_EQ(read.size(), text.size() + 8);
        EXPECT_EQ(read.substr(0, text.size()), text);
    } else if (kind == "text") {
        EXPECT_EQ(text, FromHex(value));
    } else if (kind == "float" || (kind == "int" && field.form == DbaseValueForm::kNumber)) {
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), std::strtod(value.c_str(), nullptr)) << text;
    } else if (kind == "datetime") {
        ASSERT_EQ(value.substr(19), ".000000") << "fixtures hold whole seconds";
        EXPECT_EQ(text, value.substr(0, 19));
    } else {
        EXPECT_EQ(text, value);  // int of I fields, decimal, date, bool
    }
}

void ExpectRecords(DbaseReader& reader, const DbaseLayout& layout,
                   const std::vector<std::vector<std::string>>& rows, bool deleted) {
    DbaseRecord record;
    DbaseError error;
    std::size_t row = 0;
    for (std::size_t i = 0; i < layout.record_count; ++i) {
        ASSERT_TRUE(reader.ReadRecord(i, record, error)) << error.message;
        if (record.deleted != deleted) continue;
        ASSERT_LT(row, rows.size());
        ASSERT_EQ(record.size(), rows[row].size());
        for (std::size_t j = 0; j < record.size(); ++j) {
            SCOPED_TRACE("record " + std::to_string(i + 1) + ", field " + layout.fields[j].name);
            ExpectDbfreadValue(layout, layout.fields[j], record.cell(j), rows[row][j]);
        }
        ++row;
    }
    EXPECT_EQ(row, rows.size());
}

TEST(DbaseReaderFixtures, EveryCellIsWhatDbfreadReads) {
    const struct {
        const char* name;
        const char* memo;                   // the memo file's extension, or ""
        std::vector<std::string> warnings;  // a part of each warning the table brings
    } fixtures[] = {
        {"dbf_db3", ".dbt", {}},
        // The dbf module writes FoxPro 2 tables with Visual FoxPro's 263
        // bytes after the descriptors, and its tables without the end byte.
        {"dbf_fox", ".fpt", {"header length 488 is longer than the 225 bytes", "no end-of-file byte"}},
        {"dbf_vfp", ".fpt", {"no end-of-file byte"}},
        {"xbase_db3", ".dbt", {}},
        {"xbase_db4", ".dbt", {}},
        {"xbase_v4", "", {}},
        {"xbase_v4_memo", ".dbt", {}},  // version byte 0x84
        {"gdal_cp1252", "", {}},
        {"gdal_utf8", "", {}},
        {"lo_cp1252", "", {}},
    };
    for (const auto& fixture : fixtures) {
        SCOPED_TRACE(fixture.name);
        const std::string file = ReadData(std::string(fixture.name) + ".dbf");
        const std::string memo = *fixture.memo ? ReadData(fixture.name + std::string(fixture.memo)) : "";
        ASSERT_FALSE(file.empty());
        const DbfreadValues values = ReadDbfreadValues(fixture.name);
        DbaseLayout layout;
        std::vector<DbaseWarning> warnings;
        DbaseError error;
        ASSERT_TRUE(ReadDbaseLayout(file, layout, warnings, error)) << error.message;
        ASSERT_EQ(warnings.size(), fixture.warnings.size());
        for (std::size_t i = 0; i < warnings.size(); ++i)
            EXPECT_NE(warnings[i].message.find(fixture.warnings[i]), std::string::npos)
                << warnings[i].message;
        EXPECT_EQ(std::strtoul(values.version.c_str(), nullptr, 16), layout.version);
        // dbfread reads 0 and bytes it does not know as ASCII.
        const char* page = DbaseCodePageName(layout.language_driver);
        EXPECT_EQ(page != nullptr ? page : "ascii", values.encoding);
        ASSERT_EQ(layout.fields.size(), values.fields.size());
        for (std::size_t j = 0; j < layout.fields.size(); ++j) {
            const DbaseField& field = layout.fields[j];
            EXPECT_EQ(values.fields[j], (std::vector<std::string>{field.name, std::string(1, field.type),
                                                                  std::to_string(field.length),
                                                                  std::to_string(field.decimals)}));
        }
        EXPECT_EQ(layout.year * 10000 + layout.month * 100 + layout.day, 20260102);
        DbaseReader reader(file, layout, memo);
        ExpectRecords(reader, layout, values.live, false);
        ExpectRecords(reader, layout, values.deleted, true);
        // Next passes over the deleted records and counts them.
        DbaseRecord record;
        std::size_t live = 0;
        while (reader.Next(record, error) == DbaseReader::Status::kRecord) ++live;
        EXPECT_EQ(live, values.live.size());
        EXPECT_EQ(reader.deleted_count(), values.deleted.size());
        EXPECT_TRUE(reader.warnings().empty());
    }
}

// A dBASE III table of two fields and two records, for the cases below to
// break.  Field NAME's descriptor starts at 32, QTY's at 64; the
// terminator is at 96, the records start at 97 and are 9 bytes long.
std::string GoodTable() {
    return BuildTable(0x03, {{"NAME", 'C', 5}, {"QTY", 'N', 3}}, {" Zoe   12", " Asa   -3"});
}

std::string Patched(std::string file, std::size_t at, const std::string& bytes) {
    return file.replace(at, bytes.size(), bytes);
}

std::string With16(std::size_t at, std::uint32_t value) {
    std::string file = GoodTable();
    Put16(file, at, value);
    return file;
}

std::string ManyFields(std::size_t count) {
    std::vector<TableField> fields;
    for (std::size_t i = 0; i < count; ++i) fields.push_back({"F" + std::to_string(i), 'C', 1});
    return BuildTable(0x03, fields, {});
}

std::string Level7Table() {
    std::string file = GoodTable();
    file[0] = 0x04;
    return Patched(file, 32, std::string("DBWINUS0") + std::string(24, '\0'));
}

TEST(DbaseReaderLayout, RefusesBytesThatCannotBeADbaseTable) {
    const std::string good = GoodTable();
    const struct {
        const char* name;
        std::string file;
        std::size_t offset;
        const char* message;
    } cases[] = {
        {"shorter than a header", good.substr(0, 31), 31, "shorter than the 32-byte header"},
        {"dBASE II", Patched(good, 0, "\x02"), 0, "version byte 0x02"},
        {"dBASE 7 with memo", Patched(good, 0, "\x8C"), 0, "dBASE 7"},
        {"dBASE 7", Level7Table(), 0, "dBASE 7"},
        {"descriptors cut off, no terminator", good.substr(0, 90), 64, "cut off by the file's end"},
        {"no terminator, no records", good.substr(0, 96), 96, "no 0x0D byte"},
        {"no terminator within the header length", Patched(good, 96, " "), 96,
         "within the header's 97 bytes"},
        {"no fields", BuildTable(0x03, {}, {}), 32, "no fields"},
        {"type byte no letter", Patched(good, 43, "\x01"), 43, "type byte 0x01"},
        {"field without a name", Patched(good, 32, std::string(4, '\0')), 32, "has no name"},
        {"field of length 0", Patched(good, 48, std::string(1, '\0')), 48, "NAME has length 0"},
        {"logical field of length 2", BuildTable(0x03, {{"OK", 'L', 2}}, {}), 48,
         "not the 1 that its values take"},
        {"record length short of the fields", With16(10, 8), 10, "shorter than the 9 bytes"},
        {"header length inside the descriptors", With16(8, 65), 8, "ends inside the field descriptors"},
        {"records start past the file", With16(8, 200), 8, "past the file's end"},
        {"Visual FoxPro field past the record",
         Patched(BuildTable(0x30, {{"N", 'N', 3}}, {}), 32 + 12, std::string("\x02", 1)), 44,
         "lies outside its 4 bytes"},
        {"_NullFlags too short",
         BuildTable(0x30,
                    {{"A", 'I', 4, 0, 2},
                     {"B", 'I', 4, 0, 2},
                     {"C", 'I', 4, 0, 2},
                     {"D", 'I', 4, 0, 2},
                     {"E", 'I', 4, 0, 2},
                     {"F", 'I', 4, 0, 2},
                     {"G", 'I', 4, 0, 2},
                     {"H", 'I', 4, 0, 2},
                     {"V", 'V', 4, 0, 0},
                     {"_NullFlags", '0', 1, 0, 1}},
                    {}),
         32 + 9 * 32 + 16, "fewer than the 9 bits"},
    };
    for (const auto& c : cases) {
        DbaseLayout layout;
        std::vector<DbaseWarning> warnings;
        DbaseError error;
        EXPECT_FALSE(ReadDbaseLayout(c.file, layout, warnings, error)) << c.name;
        EXPECT_EQ(error.offset, c.offset) << c.name << ": " << error.message;
        EXPECT_NE(error.message.find(c.message), std::string::npos) << c.name << ": " << error.message;
        EXPECT_FALSE(error.in_memo_file);
    }
    // The most fields a table holds.
    DbaseLayout layout;
    std::vector<DbaseWarning> warnings;
    DbaseError error;
    EXPECT_TRUE(ReadDbaseLayout(ManyFields(255), layout, warnings, error)) << error.message;
}

std::string WithCount(std::uint32_t count) {
    std::string file = GoodTable();
    Put32(file, 4, count);
    return file;
}

TEST(DbaseReaderLayout, WarnsOfFaultsItReadsPast) {
    const std::string good = GoodTable();
    std::string longer_records = BuildTable(0x03, {{"NAME", 'C', 5}, {"QTY", 'N', 3}}, {" Zoe   12xx"});
    Put16(longer_records, 10, 11);
    std::string long_header = good;
    Put16(long_header, 8, 99);
    long_header.insert(97, "\0\0", 2);
    const std::string no_backlink = BuildTable(0x30, {{"N", 'N', 3}}, {}).substr(0, 65);
    std::string short_backlink = no_backlink + "\x1A";
    Put16(short_backlink, 8, 65);
    const struct {
        const char* name;
        std::string file;
        std::size_t offset;
        const char* message;
        std::size_t records;  // read
    } cases[] = {
        {"count above the records present", WithCount(5), 4, "holds only 2 whole records", 2},
        {"count below the records present", WithCount(1), 4, "the 1 counted are read", 1},
        {"no end byte", good.substr(0, good.size() - 1), good.size() - 1, "which many writers leave out", 2},
        {"another end byte", Patched(good, good.size() - 1, "x"), good.size() - 1, "is 0x78, not", 2},
        {"record longer than its fields", longer_records, 10, "longer than the 9 bytes", 1},
        {"header longer than its descriptors", long_header, 8, "records are read from byte 99", 2},
        {"Visual FoxPro without its backlink", short_backlink, 8, "263-byte backlink", 0},
        {"nullable field without _NullFlags", BuildTable(0x30, {{"I", 'I', 4, 0, 2}}, {}), 32,
         "no _NullFlags", 0},
        {"memo field in a table without memo", BuildTable(0x03, {{"M", 'M', 10}}, {}), 0,
         "read as a dBASE III one", 0},
        {"256 fields", ManyFields(256), 32 + 255 * 32, "the table has 256 fields, more than the 255", 0},
    };
    for (const auto& c : cases) {
        DbaseLayout layout;
        std::vector<DbaseWarning> warnings;
        DbaseError error;
        ASSERT_TRUE(ReadDbaseLayout(c.file, layout, warnings, error)) << c.name << ": " << error.message;
        ASSERT_EQ(warnings.size(), 1u) << c.name;
        EXPECT_EQ(warnings[0].offset, c.offset) << c.name << ": " << warnings[0].message;
        EXPECT_NE(warnings[0].message.find(c.message), std::string::npos)
            << c.name << ": " << warnings[0].message;
        EXPECT_EQ(layout.record_count, c.records) << c.name;
    }
}

TEST(DbaseReaderLayout, TakesByte17AsALengthsHighByteOnlyWhereTheRecordLengthSaysSo) {
    DbaseLayout layout;
    std::vector<DbaseWarning> warnings;
    DbaseError error;
    // 300 = 44 + 256 * 1: the record length counts 301 bytes.
    ASSERT_TRUE(ReadDbaseLayout(BuildTable(0x03, {{"LONG", 'C', 300}}, {}), layout, warnings, error));
    EXPECT_EQ(layout.fields[0].length, 300u);
    EXPECT_EQ(layout.fields[0].decimals, 0);
    // A text field's decimals byte that the record length does not count.
    ASSERT_TRUE(ReadDbaseLayout(BuildTable(0x03, {{"C", 'C', 10, 2}, {"N", 'N', 5, 2}}, {}), layout, warnings,
                                error));
    EXPECT_EQ(layout.fields[0].length, 10u);
    EXPECT_EQ(layout.fields[1].offset, 11u);
    EXPECT_TRUE(warnings.empty());
}

TEST(DbaseReaderLayout, TellsTheVersionMemoKindAndYearForm) {
    const struct {
        unsigned char version;
        unsigned char year_byte;
        const char* name;
        DbaseMemoKind memo;
        int year;
    } cases[] = {
        {0x03, 126, "dBASE III", DbaseMemoKind::kNone, 2026},
        {0x83, 26, "dBASE III with memo", DbaseMemoKind::kDbase3, 2026},
        {0x04, 99, "dBASE IV", DbaseMemoKind::kNone, 1999},
        {0x8B, 0, "dBASE IV with memo", DbaseMemoKind::kDbase4, 2000},
        {0x84, 26, "dBASE IV with memo", DbaseMemoKind::kDbase4, 2026},  // as Perl's XBase writes it
        {0xF5, 70, "FoxPro 2 with memo", DbaseMemoKind::kFoxPro, 1970},
        {0x30, 100, "Visual FoxPro", DbaseMemoKind::kNone, 2000},
        {0x31, 126, "Visual FoxPro", DbaseMemoKind::kFoxPro, 2026},  // by the table flags
        {0x32, 126, "Visual FoxPro", DbaseMemoKind::kFoxPro, 2026},  // by its memo field
    };
    for (const auto& c : cases) {
        std::string file = BuildTable(c.version, {{"F", c.version == 0x32 ? 'M' : 'C', 4}}, {});
        file[1] = static_cast<char>(c.year_byte);
        if (c.version == 0x31) file[28] = 0x02;
        DbaseLayout layout;
        std::vector<DbaseWarning> warnings;
        DbaseError error;
        ASSERT_TRUE(ReadDbaseLayout(file, layout, warnings, error)) << error.message;
        EXPECT_STREQ(layout.version_name, c.name);
        EXPECT_EQ(layout.memo_kind, c.memo) << c.name;
        EXPECT_EQ(layout.year, c.year) << int(c.year_byte);
        EXPECT_TRUE(warnings.empty()) << c.name;
    }
}

TEST(DbaseCodePages, NameTheCodePagesOfTheLanguageDriverBytes) {
    // The bytes the command writes come back as their code pages; 0x57,
    // which it writes for ISO-8859-1, as cp1252, as other readers take it.
    const struct {
        unsigned char byte;
        const char* name;
    } cases[] = {
        {0x01, "cp437"},  {0x02, "cp850"},  {0x03, "cp1252"}, {0x57, "cp1252"}, {0xC8, "cp1250"},
        {0xC9, "cp1251"}, {0xCB, "cp1253"}, {0xCA, "cp1254"}, {0xCC, "cp1257"}, {0x64, "cp852"},
        {0x65, "cp866"},  {0x66, "cp865"},  {0x08, "cp865"},  {0x26, "cp866"},  {0x0D, "cp437"},
        {0x37, "cp850"},  {0x1F, "cp852"},  {0x59, "cp1252"}, {0x00, nullptr},  {0x7D, nullptr},
        {0x13, "cp932"},  {0x7B, "cp932"},  {0x4D, "cp936"},  {0x7A, "cp936"},  {0x4E, "cp949"},
        {0x79, "cp949"},  {0x4F, "cp950"},  {0x78, "cp950"},  {0x7C, nullptr},  {0xF0, nullptr},
    };
    for (const auto& c : cases) {
        const char* name = DbaseCodePageName(c.byte);
        EXPECT_EQ(name == nullptr ? "(none)" : std::string(name), c.name == nullptr ? "(none)" : c.name)
            << int(c.byte);
    }
}

TEST(DbaseMemoFiles, AreLookedForBesideTheTableInItsCase) {
    const struct {
        const char* table;
        DbaseMemoKind kind;
        std::vector<std::string> names;
    } cases[] = {
        {"old.dbf", DbaseMemoKind::kDbase3, {"old.dbt", "old.DBT"}},
        {"data/OLD.DBF", DbaseMemoKind::kDbase4, {"data/OLD.DBT", "data/OLD.dbt"}},
        {"v1.2\\fox.Dbf", DbaseMemoKind::kFoxPro, {"v1.2\\fox.fpt", "v1.2\\fox.FPT"}},
        {"dir.d/noext", DbaseMemoKind::kFoxPro, {"dir.d/noext.fpt", "dir.d/noext.FPT"}},
        {"old.dbf", DbaseMemoKind::kNone, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(DbaseMemoFileNames(c.table, c.kind), c.names) << c.table;
}

}  // namespace
}  // namespace dbfmt_cli
