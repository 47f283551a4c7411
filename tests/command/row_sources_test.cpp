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

struct ReadRow {
    long line;
    std::vector<std::string> cells;
    std::vector<bool> endable;
};

std::vector<ReadRow> ReadAll(RowSource& rows) {
    std::vector<ReadRow> read;
    Row row;
    RowSource::Status status;
    while ((status = rows.Next(row)) == RowSource::Status::kRow) {
        ReadRow copy{row.line, row.Cells(), {}};
        for (std::size_t i = 0; i < row.size(); ++i) copy.endable.push_back(row.cell_endable(i));
        read.push_back(copy);
    }
    EXPECT_EQ(status, RowSource::Status::kEnd) << rows.error().message;
    return read;
}

// Opened and its header read, as the first steps of the conversion do.
bool OpenWithHeader(InputFormat& format, InputText& input, Header& header) {
    ConversionOptions options;
    options.input_kind = input.kind;
    Problems problems;
    TableNotes notes;
    const bool opened = format.Open(input, options, problems, notes) &&
                        format.ReadHeader(input, options, header, problems, notes);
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

}  // namespace
}  // namespace dbfmt_cli
