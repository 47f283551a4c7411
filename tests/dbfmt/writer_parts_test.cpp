// The parts the writers are made of (dbase_records.h, text_table.h), as a
// writer that puts records into a file a part at a time runs them: the
// head from a table that holds the fields and figures alone, each record
// from wherever its text is, and the lines buffered.  Such a file has the
// bytes of the entry point's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dbfmt.h"
#include "platform/platform.h"
#include "temp_files.h"
#include "writer_tables.h"
#include "writers/columns_layout.h"
#include "writers/dbase_records.h"
#include "writers/delimited_layout.h"
#include "writers/text_table.h"

namespace {

using dbfmt::platform::OutputFile;
using dbfmt_test::ReadFile;
using dbfmt_test::TempDir;

// The fields and figures of source, without its records.
void CopyLayout(const DbFormatter& source, DbFormatter& copy) {
    for (int i = 0; i < source.fieldCount; ++i)
        ASSERT_EQ(copy.AddField(source.fieldTypes[i], source.fieldNames[i]), DBFMT_OK);
    for (int i = 0; i < source.fieldCount; ++i) {
        copy.fieldWidths[i] = source.fieldWidths[i];
        copy.fieldDecimals[i] = source.fieldDecimals[i];
    }
}

std::vector<const char*> RecordTexts(const DbFormatter& table) {
    std::vector<const char*> texts;
    for (const RecordNode* node = table.firstRecord; node != nullptr; node = node->next)
        texts.push_back(node->text);
    return texts;
}

bool OpenBuffered(const std::string& path, dbfmt::platform::FileMode mode, OutputFile& file) {
    if (dbfmt::platform::OpenFile(file, path.c_str(), mode) != 0) return false;
    file.flush_lines = false;
    return true;
}

std::string DbaseByParts(const DbFormatter& layout, const std::vector<const char*>& records,
                         const std::string& path) {
    OutputFile file;
    if (!OpenBuffered(path, dbfmt::platform::FileMode::kBinary, file)) return "cannot open";
    dbfmt::WriteDbaseHead(layout, static_cast<std::uint32_t>(records.size()), file);
    dbfmt::DbaseColumn columns[DBFMT_MAX_FIELDS];
    for (int i = 0; i < layout.fieldCount; ++i) columns[i] = dbfmt::DbaseColumnOf(layout, i);
    for (const char* text : records)
        EXPECT_TRUE(dbfmt::WriteDbaseRecord(columns, layout.fieldCount, text, file));
    dbfmt::WriteDbaseEnd(file);
    EXPECT_EQ(dbfmt::platform::CloseFile(file), 0);
    return ReadFile(path);
}

bool KeepAppended(void* sink, const char* bytes, std::size_t size) {
    static_cast<std::string*>(sink)->append(bytes, size);
    return true;
}

// The bytes write writes into a file held in memory.
template <class Write>
std::string InMemory(Write write) {
    std::string bytes;
    OutputFile file;
    dbfmt::platform::OpenInMemory(file, KeepAppended, &bytes);
    write(file);
    EXPECT_EQ(dbfmt::platform::CloseFile(file), 0);
    return bytes;
}

// The records rendered in memory first, then written after the head as
// they are, as a writer whose records are rendered on other threads does.
std::string DbaseFromMemory(const DbFormatter& layout, const std::vector<const char*>& records,
                            const std::string& path) {
    dbfmt::DbaseColumn columns[DBFMT_MAX_FIELDS];
    for (int i = 0; i < layout.fieldCount; ++i) columns[i] = dbfmt::DbaseColumnOf(layout, i);
    const std::string rendered = InMemory([&](OutputFile& memory) {
        for (const char* text : records)
            EXPECT_TRUE(dbfmt::WriteDbaseRecord(columns, layout.fieldCount, text, memory));
    });
    OutputFile file;
    if (!OpenBuffered(path, dbfmt::platform::FileMode::kBinary, file)) return "cannot open";
    dbfmt::WriteDbaseHead(layout, static_cast<std::uint32_t>(records.size()), file);
    dbfmt::platform::WriteBytes(file, rendered.data(), rendered.size());
    dbfmt::WriteDbaseEnd(file);
    EXPECT_EQ(dbfmt::platform::CloseFile(file), 0);
    return ReadFile(path);
}

template <class Layout>
std::string TextFromMemory(const DbFormatter& layout, Layout& lines, const std::vector<const char*>& records,
                           const std::string& path) {
    dbfmt::ValueRoom rooms[DBFMT_MAX_FIELDS] = {};
    dbfmt::ColumnRooms(layout, rooms);
    const bool long_texts = dbfmt::HoldsAnyLongTexts(layout);
    const std::string rendered = InMemory([&](OutputFile& memory) {
        for (const char* text : records) {
            EXPECT_TRUE(long_texts ? dbfmt::WriteRecordLine<true>(layout, rooms, text, memory, lines)
                                   : dbfmt::WriteRecordLine<false>(layout, rooms, text, memory, lines));
        }
    });
    EXPECT_EQ(rendered.find('\r'), std::string::npos) << "a line in memory ends in a bare newline";
    OutputFile file;
    if (!OpenBuffered(path, dbfmt::platform::FileMode::kText, file)) return "cannot open";
    dbfmt::WriteHeaderLine(layout, file, lines);
    dbfmt::platform::WriteBytes(file, rendered.data(), rendered.size());
    EXPECT_EQ(dbfmt::platform::CloseFile(file), 0);
    return ReadFile(path);
}

template <class Layout>
std::string TextByParts(const DbFormatter& layout, Layout& lines, const std::vector<const char*>& records,
                        const std::string& path) {
    OutputFile file;
    if (!OpenBuffered(path, dbfmt::platform::FileMode::kText, file)) return "cannot open";
    dbfmt::WriteHeaderLine(layout, file, lines);
    dbfmt::ValueRoom rooms[DBFMT_MAX_FIELDS] = {};
    dbfmt::ColumnRooms(layout, rooms);
    const bool long_texts = dbfmt::HoldsAnyLongTexts(layout);
    for (const char* text : records) {
        EXPECT_TRUE(long_texts ? dbfmt::WriteRecordLine<true>(layout, rooms, text, file, lines)
                               : dbfmt::WriteRecordLine<false>(layout, rooms, text, file, lines));
    }
    EXPECT_EQ(dbfmt::platform::CloseFile(file), 0);
    return ReadFile(path);
}

void ExpectSameFiles(DbFormatter& whole, const char* what) {
    SCOPED_TRACE(what);
    TempDir dir;
    DbFormatter layout;
    CopyLayout(whole, layout);
    const std::vector<const char*> records = RecordTexts(whole);

    ASSERT_EQ(whole.WriteDbase(dir.File("whole.dbf").c_str()), DBFMT_OK);
    EXPECT_EQ(DbaseByParts(layout, records, dir.File("parts.dbf")), ReadFile(dir.File("whole.dbf")));
    EXPECT_EQ(DbaseFromMemory(layout, records, dir.File("memory.dbf")), ReadFile(dir.File("whole.dbf")));

    ASSERT_EQ(whole.WriteDelimited(dir.File("whole.csv").c_str()), DBFMT_OK);
    std::string delimited, from_memory;
    if (layout.fieldCount == 1) {
        dbfmt::CommaLayout<true> lines{layout};
        delimited = TextByParts(layout, lines, records, dir.File("parts.csv"));
        from_memory = TextFromMemory(layout, lines, records, dir.File("memory.csv"));
    } else {
        dbfmt::CommaLayout<false> lines{layout};
        delimited = TextByParts(layout, lines, records, dir.File("parts.csv"));
        from_memory = TextFromMemory(layout, lines, records, dir.File("memory.csv"));
    }
    EXPECT_EQ(delimited, ReadFile(dir.File("whole.csv")));
    EXPECT_EQ(from_memory, ReadFile(dir.File("whole.csv")));

    ASSERT_EQ(whole.WriteColumns(dir.File("whole.txt").c_str()), DBFMT_OK);
    dbfmt::CellLayout cells(layout);
    EXPECT_EQ(TextByParts(layout, cells, records, dir.File("parts.txt")), ReadFile(dir.File("whole.txt")));
}

TEST(WriterParts, WriteTheBytesOfTheEntryPoints) {
    DbFormatter six, world, unknowns, one, long_texts;
    writer_tables::FillAllSixTypes(six);
    writer_tables::FillWorld(world);
    writer_tables::FillUnknowns(unknowns);
    // One field: its empty value is written "" in the comma-separated file.
    writer_tables::AddFields(one, {{'C', "NOTE"}});
    one.AddRecord('C', "a, \"quoted\" one");
    one.AddRecord('C', "");
    // A text past the 65535 a width can say, read whole by the text files.
    const std::string long_text(70000, 'x');
    writer_tables::AddFields(long_texts, {{'C', "TEXT"}, {'N', "QTY"}});
    long_texts.AddRecord('C', long_text.c_str(), 'N', &writer_tables::k1_5);
    long_texts.AddRecord('C', "short", 'N', &writer_tables::k12_25);
    ASSERT_EQ(long_texts.fieldWidths[0], UINT16_MAX);

    ExpectSameFiles(six, "all six types");
    ExpectSameFiles(world, "numbers of many decimals");
    ExpectSameFiles(unknowns, "missing and non-finite values");
    ExpectSameFiles(one, "one field");
    ExpectSameFiles(long_texts, "long texts");
}

// The entry points hand each line to the system as it ends; a file opened
// for a writer of parts keeps its lines in the buffer until it is full.
// On Windows the C run-time's stream decides when a full buffer goes out.
TEST(WriterParts, LinesStayBufferedWithoutFlushLines) {
    TempDir dir;
    for (const bool flush_lines : {true, false}) {
        OutputFile file;
        ASSERT_EQ(
            dbfmt::platform::OpenFile(file, dir.File("lines.txt").c_str(), dbfmt::platform::FileMode::kText),
            0);
        EXPECT_TRUE(file.flush_lines);
        file.flush_lines = flush_lines;
        dbfmt::platform::WritePlain(file, "line", 4);
        dbfmt::platform::EndLine(file);
        if (flush_lines) {
            EXPECT_EQ(ReadFile(dir.File("lines.txt")), "line\r\n");
        } else {
#ifndef _WIN32
            EXPECT_EQ(ReadFile(dir.File("lines.txt")), "");
            EXPECT_EQ(file.used, 6u);
#endif
        }
        EXPECT_EQ(dbfmt::platform::CloseFile(file), 0);
        EXPECT_EQ(ReadFile(dir.File("lines.txt")), "line\r\n");
    }
}

// A file in memory whose keeper refuses bytes (no memory) fails, and
// hands it nothing more.
TEST(WriterParts, FileInMemoryFailsWhenItsBytesAreRefused) {
    int calls = 0;
    OutputFile file;
    dbfmt::platform::OpenInMemory(
        file,
        [](void* sink, const char*, std::size_t) {
            ++*static_cast<int*>(sink);
            return false;
        },
        &calls);
    const std::string block(OutputFile::kBufferSize + 1, 'x');
    dbfmt::platform::WriteBytes(file, block.data(), block.size());
    EXPECT_TRUE(dbfmt::platform::Failed(file));
    dbfmt::platform::WriteBytes(file, block.data(), block.size());
    EXPECT_EQ(dbfmt::platform::CloseFile(file), dbfmt::platform::kNotKept);
    EXPECT_EQ(calls, 1);
}

}  // namespace
