// The rows every kind of input gives through its InputFormat, as the
// steps of the conversion read them: from the first row below the header,
// as often as a step asks, with the cells that may be ended in place told,
// and the facts of the rows passed over added at the end.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/row_source.h"
#include "dbase_tables.h"
#include "layout/input_formats.h"

namespace dbfmt_cli {
namespace {

// Holds copies of a row's line number, cells and endable flags, because ReadAll passes the same
// Row object to each Next call and a test compares the rows after the reading is over.
struct ReadRow {
    long line;
    std::vector<std::string> cells;
    std::vector<bool> endable;
};

// Reads on while the status is kRow. A source that stops with anything but kEnd records a failure
// with its error message, yet the rows read so far are still returned, so callers check the size
// before they index.
std::vector<ReadRow> ReadAll(RowSource& rows) {
    std::vector<ReadRow> read;
    Row row;
    RowSource::Status status;
    while ((status = rows.Next(row)) == RowSource::Status::kRow) {
        // The flags start empty and are filled cell by cell, since Row tells them by index;
        // endable ends up as long as the row's size().
        ReadRow copy{row.line, row.Cells(), {}};
        for (std::size_t i = 0; i < row.size(); ++i) copy.endable.push_back(row.cell_endable(i));
        read.push_back(copy);
    }
    EXPECT_EQ(status, RowSource::Status::kEnd) << rows.error().message;
    return read;
}

// Opened and its header read, as the first steps of the conversion do.
bool OpenWithHeader(InputFormat& format, InputText& input, Header& header,
                    ConversionOptions options = ConversionOptions()) {
    // The options are a by-value copy, so the input's kind can be set here without changing the
    // caller's options.
    options.input_kind = input.kind;
    Problems problems;
    TableNotes notes;
    // The && keeps ReadHeader from running on an input that Open has refused.
    const bool opened = format.Open(input, options, problems, notes) &&
                        format.ReadHeader(input, options, header, problems, notes);
    // A message fails the test even when both steps return true, so a test using this helper also
    // requires that opening leaves no problem messages.
    for (const std::string& message : problems.messages) ADD_FAILURE() << message;
    return opened;
}

TEST(RowSources, CsvRowsStartBelowTheHeaderEachTime) {
    InputText input;
    input.name = "parts.csv";
    input.text = "NAME,QTY\nBolt,1\n\"say \"\"hi\"\"\",2\n";
    const std::unique_ptr<InputFormat> format = CsvFormat();
    Header header;
    ASSERT_TRUE(OpenWithHeader(*format, input, header));
    ASSERT_EQ(header.fields.size(), 2u);
    EXPECT_EQ(header.fields[1].name, "QTY");
    // Each pass asks the same format for a new source. The second pass would fail if the first had
    // altered the input text or left the start somewhere below the header.
    for (int pass = 0; pass < 2; ++pass) {
        const std::unique_ptr<RowSource> rows = format->Rows(input, header);
        const std::vector<ReadRow> read = ReadAll(*rows);
        ASSERT_EQ(read.size(), 2u) << "pass " << pass;
        EXPECT_EQ(read[0].line, 2);
        EXPECT_EQ(read[0].cells, (std::vector<std::string>{"Bolt", "1"}));
        EXPECT_EQ(read[0].endable, (std::vector<bool>{true, true}));
        // Unescaped into the row's own bytes: never ended in place.
        EXPECT_EQ(read[1].cells, (std::vector<std::string>{"say \"hi\"", "2"}));
        EXPECT_EQ(read[1].endable, (std::vector<bool>{false, true}));
        TableNotes notes;
        rows->AddEndNotes(notes);
        EXPECT_TRUE(notes.warnings.empty());
    }
}

TEST(RowSources, DbaseRowsAreRecordsNumberedAmongAllAndNeverEndedInPlace) {
    InputText input;
    input.name = "parts.dbf";
    input.kind = InputKind::kDbase;
    // Each record is one flag byte followed by the fields at their widths: " Bolt  1" is a blank
    // flag, four bytes of NAME and three of QTY. The star marks record 2 as deleted, while the x
    // of record 3 is neither mark, and that record is still read as a row.
    input.text = dbfmt_test::BuildTable(0x03, {{"NAME", 'C', 4}, {"QTY", 'N', 3}},
                                        {" Bolt  1", "*Nut   2", "xPin   3"});
    const std::unique_ptr<InputFormat> format = DbaseFormat();
    Header header;
    ASSERT_TRUE(OpenWithHeader(*format, input, header));
    ASSERT_EQ(header.fields.size(), 2u);
    const std::unique_ptr<RowSource> rows = format->Rows(input, header);
    const std::vector<ReadRow> read = ReadAll(*rows);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].line, 1);
    EXPECT_EQ(read[1].line, 3);  // the deleted record 2 is counted
    EXPECT_EQ(read[1].endable, (std::vector<bool>{false, false}));
    TableNotes notes;
    rows->AddEndNotes(notes);
    EXPECT_EQ(notes.dbase.deleted, 1u);
    EXPECT_EQ(notes.warnings.size(), 1u);  // record 3's flag byte x
}

// Every place a source passes, read from by a source of its own (as the
// second pass reads its parts), gives the rows that followed it, numbered
// alike: a reader at a row start holds nothing but its place, whatever
// the byte-order mark, skipped lines, header, blank and comment lines,
// line ends and quoted line breaks before it.
std::vector<ReadRow> RowsFromEachPlace(const InputFormat& format, InputText& input, const Header& header,
                                       std::vector<std::vector<ReadRow>>& from_places) {
    // The place is taken before each Next, including the one that finds no further row, so n rows
    // give n + 1 places.
    std::vector<RowPlace> places;
    std::vector<ReadRow> read;
    {
        // This source is destroyed at the end of the block, before the places are used, so a place
        // has to stay usable without the source that gave it.
        const std::unique_ptr<RowSource> rows = format.Rows(input, header);
        Row row;
        for (;;) {
            places.push_back(rows->place());
            if (rows->Next(row) != RowSource::Status::kRow) break;
            read.push_back({row.line, row.Cells(), {}});
            for (std::size_t i = 0; i < row.size(); ++i) read.back().endable.push_back(row.cell_endable(i));
        }
    }
    // Lists are appended in the order of the places, so a caller that passes from_places empty
    // finds in from_places[k] the rows from row k on.
    for (const RowPlace& place : places) {
        const std::unique_ptr<RowSource> rows = format.RowsFrom(input, header, place);
        from_places.push_back(ReadAll(*rows));
    }
    return read;
}

TEST(RowSources, RowsFromAPlaceGoOnAsTheRowsDid) {
    struct Case {
        const char* name;
        const char* text;
        // One case skips a line, and its skipped title holds an unpaired quote that must not open
        // a quoted cell running into the header.
        long skip_lines;
        char delimiter;
        char comment;
        bool no_header;
    };
    const Case cases[] = {
        {"plain", "A,B\n1,x\n2,y\n3,z", 0, ',', 0, false},
        {"byte-order mark, CR LF, blank lines",
         "\xEF\xBB\xBF"
         "A,B\r\n1,x\r\n\r\n\r\n2,y\r\n",
         0, ',', 0, false},
        {"lone CR", "A,B\r1,x\r2,y\r", 0, ',', 0, false},
        {"quoted line breaks and quotes", "A,B\n\"a\nb\",\"say \"\"hi\"\"\"\n\"c,\r\nd\",2\n3,\n", 0, ',', 0,
         false},
        {"skipped lines with a quote", "title \"\nA,B\n1,x\n2,y\n", 1, ',', 0, false},
        {"no header", "1,x\n2,y\n", 0, ',', 0, true},
        {"tabs", "A\tB\n1\tx\n\n2\ty\n", 0, '\t', 0, false},
        {"semicolons", "A;B\n1;x\n2;y\n", 0, ';', 0, false},
        {"comments", "# head\nA,B\n# between\n1,x\n  # blanks first\n2,y\n", 0, ',', '#', false},
        {"runs of blanks", "A  B\n  1   x\n   \n2 y  \n", 0, kWhitespaceDelimiter, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputText input;
        input.name = "parts.csv";
        // The string is built up to the first zero byte, so a case's text cannot contain one.
        input.text = std::string(c.text);
        ConversionOptions options;
        options.dialect.skip_lines = c.skip_lines;
        options.dialect.delimiter = c.delimiter;
        options.dialect.comment = c.comment;
        options.dialect.no_header = c.no_header;
        options.delimiter_given = true;
        const std::unique_ptr<InputFormat> format = CsvFormat();
        Header header;
        ASSERT_TRUE(OpenWithHeader(*format, input, header, options));
        std::vector<std::vector<ReadRow>> from_places;
        const std::vector<ReadRow> read = RowsFromEachPlace(*format, input, header, from_places);
        // With at least two rows there is a place between rows to start from, and the comparisons
        // below cannot pass on an empty reading.
        ASSERT_GE(read.size(), 2u);
        ASSERT_EQ(from_places.size(), read.size() + 1);
        for (std::size_t k = 0; k < from_places.size(); ++k) {
            const std::vector<ReadRow>& rest = from_places[k];
            ASSERT_EQ(rest.size(), read.size() - k) << "from row " << k;
            for (std::size_t i = 0; i < rest.size(); ++i) {
                EXPECT_EQ(rest[i].line, read[k + i].line) << "from row " << k;
                EXPECT_EQ(rest[i].cells, read[k + i].cells) << "from row " << k;
                EXPECT_EQ(rest[i].endable, read[k + i].endable) << "from row " << k;
            }
        }
    }
}

TEST(RowSources, DbaseRowsFromAPlacePassOverTheDeletedRecordsAfterIt) {
    InputText input;
    input.name = "parts.dbf";
    input.kind = InputKind::kDbase;
    // Deleted records stand before, between and after the two live ones, which are records 2 and
    // 5.
    input.text =
        dbfmt_test::BuildTable(0x03, {{"NAME", 'C', 4}, {"QTY", 'N', 3}},
                               {"*Old   0", " Bolt  1", "*Nut   2", "*Nut   3", " Pin   4", "*End   5"});
    const std::unique_ptr<InputFormat> format = DbaseFormat();
    Header header;
    ASSERT_TRUE(OpenWithHeader(*format, input, header));
    std::vector<std::vector<ReadRow>> from_places;
    const std::vector<ReadRow> read = RowsFromEachPlace(*format, input, header, from_places);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].line, 2);
    EXPECT_EQ(read[1].line, 5);
    // The three places are before Bolt, before Pin and after Pin.
    ASSERT_EQ(from_places.size(), 3u);
    ASSERT_EQ(from_places[0].size(), 2u);
    EXPECT_EQ(from_places[0][1].cells, read[1].cells);
    // From the place after Bolt, the source has to pass over deleted records 3 and 4 and still
    // number Pin as 5.
    ASSERT_EQ(from_places[1].size(), 1u);
    EXPECT_EQ(from_places[1][0].line, 5);
    // The stored bytes are "Pin " and "  4"; the cells come without the padding blanks.
    EXPECT_EQ(from_places[1][0].cells, (std::vector<std::string>{"Pin", "4"}));
    // After Pin just the deleted record 6 is left, so the source must report its end without
    // giving a row.
    EXPECT_TRUE(from_places[2].empty());
}

}  // namespace
}  // namespace dbfmt_cli
