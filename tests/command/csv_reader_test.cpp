// The CSV reader of the dbfmt command: rows, cells and line numbers for
// the RFC 4180 forms, and the two ways a row can be malformed.
#include "input/csv/csv_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "csv_rows.h"

namespace dbfmt_cli {
namespace {

TEST(CsvReader, ReadsTheRfc4180Forms) {
    const struct {
        const char* name;
        std::string text;
        Rows rows;
    } cases[] = {
        {"LF line ends", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
        {"CR LF line ends, none at the end", "a,b\r\nc,d", {{"a", "b"}, {"c", "d"}}},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "a\n",
         {{"a"}}},
        {"quoted comma and doubled quote", "\"x, \"\"y\"\"\",z\n", {{"x, \"y\"", "z"}}},
        {"line break inside quotes", "\"two\r\nlines\",b\n", {{"two\r\nlines", "b"}}},
        {"empty cells", ",a,,\n", {{"", "a", "", ""}}},
        {"quoted empty cell is a row", "\"\"\n", {{""}}},
        {"blank lines are passed over", "a\n\n\r\nb\n\n", {{"a"}, {"b"}}},
        {"quote inside a plain cell", "5\" bolt,x\n", {{"5\" bolt", "x"}}},
        {"spaces are kept", " a , b \n", {{" a ", " b "}}},
        // Plain cells are scanned eight bytes at a time: ends inside and
        // past a word, bytes that look like an end at first (space, quote,
        // tab, plus), bytes above 0x7F, and an end in the last bytes.
        {"long plain cells",
         "abcdefgh ijklmnop\"q+r\ts,\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9,0123456,01234567\r\n"
         "last-cell-xy,z",
         {{"abcdefgh ijklmnop\"q+r\ts", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "0123456", "01234567"},
          {"last-cell-xy", "z"}}},
        // Cells with doubled quotes are copied unescaped into one buffer of
        // the row, which grows while later cells are read.
        {"several unescaped cells among plain and quoted ones, then a row without",
         "\"a\"\"b\",x,\"" + std::string(300, 'c') + "\"\"d\",\"q\",\"\"\"\"\"\"\n\"e\",f\n",
         {{"a\"b", "x", std::string(300, 'c') + "\"d", "q", "\"\""}, {"e", "f"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadAll(c.text), c.rows) << c.name;
}

// The command ends a text cell in place, with a NUL over the byte after
// it: that byte must be the one that ended the cell, and a cell unescaped
// into the row's buffer must say so.
TEST(CsvReader, TellsWhichCellsAreViewsOfTheText) {
    const std::string texts[] = {
        "a,\"b\",c\r\n\"d\"\"e\",f",
        "\"x\"\r\"y\"\"\",z\n,\"\"\n",
        "\"two\nlines\",\"w\"\"\",last",
    };
    for (const std::string& text : texts) {
        CsvReader reader(text);
        Row row;
        while (reader.Next(row) == RowSource::Status::kRow) {
            for (std::size_t i = 0; i < row.size(); ++i) {
                const std::string_view cell = row.cell(i);
                const bool inside = cell.data() >= text.data() && cell.data() <= text.data() + text.size();
                EXPECT_EQ(row.cell_endable(i), inside) << text << " cell " << cell;
                if (!row.cell_endable(i)) continue;
                const std::size_t end = static_cast<std::size_t>(cell.data() - text.data()) + cell.size();
                EXPECT_TRUE(end == text.size() || std::string(",\r\n\"").find(text[end]) != std::string::npos)
                    << text << " cell " << cell;
                // Every byte of the row was read before the row was given.
                EXPECT_TRUE(end < reader.offset() || end == text.size()) << text << " cell " << cell;
            }
        }
    }
}

TEST(CsvReader, CountsLinesAcrossQuotedLineBreaks) {
    std::vector<long> lines;
    ReadAll("h\n\"a\nb\nc\"\n\nd\r\ne\r", &lines);
    EXPECT_EQ(lines, (std::vector<long>{1, 2, 6, 7}));
}

TEST(CsvReader, ReportsMalformedQuotes) {
    const struct {
        std::string text;
        long line;
        std::size_t column;
        const char* message_start;
    } cases[] = {
        {"a,b\nc,\"d\ne\n", 2, 2, "the quoted value that starts here has no closing quote"},
        {"a\n\"b\"c\n", 2, 1, "unexpected text after the closing quote"},
    };
    for (const auto& c : cases) {
        CsvReader reader(c.text);
        Row row;
        RowSource::Status status;
        while ((status = reader.Next(row)) == RowSource::Status::kRow) {
        }
        ASSERT_EQ(status, RowSource::Status::kError) << c.text;
        EXPECT_EQ(reader.error().line, c.line) << c.text;
        EXPECT_EQ(reader.error().column, c.column) << c.text;
        EXPECT_EQ(reader.error().message.rfind(c.message_start, 0), 0u) << reader.error().message;
    }
}

}  // namespace
}  // namespace dbfmt_cli
