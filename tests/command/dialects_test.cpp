// Other CSV forms and pinned layouts, piece by piece: the reader with
// other delimiters, runs of blanks, comments and skipped lines, the
// delimiter judged from the first lines, rounding on decimal digits, and the
// lists of --select and --exclude.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "csv_rows.h"
#include "input/csv/csv_reader.h"
#include "input/csv/dialect_sniffing.h"
#include "layout/column_selection.h"
#include "layout/number_layout.h"
#include "rows/pinned_values.h"
#include "values/decimal_rounding.h"
#include "values/stored_number.h"

namespace dbfmt_cli {
namespace {

// The cell's length moves the first delimiter through offsets 0 to 17, past two whole eight-byte
// steps. Each text also checks a delimiter kept as text inside quotes, an empty cell between a
// delimiter and the line break, and a last line that ends without a break. At length 0 the first
// and the last cell are empty and must still be returned.
TEST(CsvDialects, SplitsOnTheDelimiterAlone) {
    // Each delimiter at every place of the eight-byte steps, beside bytes
    // that look like an end (commas, spaces, control bytes, bytes above
    // 0x7F), quoted, and ending a line.
    for (char d : {';', '|', '\t', ','}) {
        // A separator this dialect does not use, which must stay text within the cell.
        const std::string other = d == ',' ? ";" : ",";
        for (std::size_t length = 0; length < 18; ++length) {
            // Six bytes against steps of eight, so the repeated pattern lies differently in the
            // second step than in the first.
            const std::string bytes = "x \x01\xC3\xA9" + other;
            std::string cell;
            for (std::size_t i = 0; i < length; ++i) cell += bytes[i % bytes.size()];
            const std::string text = cell + d + "\"q" + d + "\"" + d + "\r\nlast" + d + cell;
            const Rows rows = ReadAll(text, {d, 0});
            EXPECT_EQ(rows, (Rows{{cell, std::string("q") + d, ""}, {"last", cell}}))
                << "delimiter " << static_cast<int>(d) << ", length " << length;
        }
    }
}

// The first row must still come out whole: the error belongs to the call that reaches the bad
// line. With a semicolon as delimiter the comma after "c" is mere text, and the reader refuses it
// there rather than joining it to the cell.
TEST(CsvDialects, RefusesTextAfterAClosingQuoteBeforeTheDelimiter) {
    CsvReader reader("\"a\";b\n\"c\",d\n", {';', 0});
    Row row;
    ASSERT_EQ(reader.Next(row), RowSource::Status::kRow);
    EXPECT_EQ(row.Cells(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(reader.Next(row), RowSource::Status::kError);
    EXPECT_EQ(reader.error().line, 2);
}

TEST(CsvDialects, SkipsLinesAsTheFileCountsThem) {
    // A quote in a title opens nothing; blank lines count; line numbers are
    // those of the file; a byte-order mark comes before the first line.
    std::vector<long> lines;
    const Rows rows = ReadAll("\xEF\xBB\xBFTitle \"2026\r\n\r\nA,B\n1,\"x\ny\"\n2,z\n", {',', 2}, &lines);
    EXPECT_EQ(rows, (Rows{{"A", "B"}, {"1", "x\ny"}, {"2", "z"}}));
    EXPECT_EQ(lines, (std::vector<long>{3, 4, 6}));
    // A lone carriage return ends a line too, for skipped lines as for rows.
    EXPECT_EQ(ReadAll("title\rA\rb\r", {',', 1}), (Rows{{"A"}, {"b"}}));
    EXPECT_EQ(ReadAll("one\ntwo", {',', 5}), Rows{});
}

TEST(CsvDialects, SplitsOnRunsOfBlanksAndPassesOverComments) {
    const CsvDialect blanks{kWhitespaceDelimiter, 0};
    CsvDialect hash;
    hash.comment = '#';
    CsvDialect blanks_hash = blanks;
    blanks_hash.comment = '#';
    const struct {
        const char* name;
        CsvDialect dialect;
        std::string text;
        Rows rows;
        std::vector<long> lines;
    } cases[] = {
        {"runs of spaces and tabs, blanks at the ends",
         blanks,
         "  a   b\tc  \n\t1 \t 2 3\t\r\n",
         {{"a", "b", "c"}, {"1", "2", "3"}},
         {1, 2}},
        {"R's quotes: blanks inside quotes, a doubled quote",
         blanks,
         "\"Solar R\" \"Wind\"\n\"say \"\"hi\"\"\" 7.4\n",
         {{"Solar R", "Wind"}, {"say \"hi\"", "7.4"}},
         {1, 2}},
        {"lines of blanks alone are passed over",
         blanks,
         "a b\n   \n\t\n1 2",
         {{"a", "b"}, {"1", "2"}},
         {1, 4}},
        {"comment lines above, among and below the rows",
         hash,
         "# one\nA,B\n#two, three\n1,2\n  # four\n",
         {{"A", "B"}, {"1", "2"}},
         {2, 4}},
        {"a comment after the values ends the row",
         hash,
         "A,B\n1,206\t\t# Africa, Eritrea\n3,\"#4\"#x\n",
         {{"A", "B"}, {"1", "206\t\t"}, {"3", "#4"}},
         {1, 2, 3}},
        {"a delimiter before a comment leaves an empty cell",
         hash,
         "A,B\n1,#c\n",
         {{"A", "B"}, {"1", ""}},
         {1, 2}},
        {"a quoted line break holds a # that is text", hash, "A\n\"x\n#y\"\n", {{"A"}, {"x\n#y"}}, {1, 2}},
        {"blanks and a comment",
         blanks_hash,
         "# x y\n 1  2 # three\n3 4#\n",
         {{"1", "2"}, {"3", "4"}},
         {2, 3}},
    };
    for (const auto& c : cases) {
        std::vector<long> lines;
        EXPECT_EQ(ReadAll(c.text, c.dialect, &lines), c.rows) << c.name;
        EXPECT_EQ(lines, c.lines) << c.name;
    }
    // Blanks as delimiter are no laxer about quotes: b touches the closing quote, so the row is
    // refused instead of read as ab, c.
    CsvReader reader("\"a\"b c\n", blanks);
    Row row;
    EXPECT_EQ(reader.Next(row), RowSource::Status::kError);
}

// Some cases come in pairs that fix where a rule turns, so a change to the judging has to keep
// both sides. Three plain words between single blanks are columns on four lines but not on three.
// A header one name shorter than the rows is accepted as R's row names, but one a name longer is
// not. A comma is the answer where nothing else is borne out, as for the empty text or for
// semicolons whose count changes from line to line.
TEST(CsvDialects, JudgesTheDelimiterFromTheFirstLines) {
    const struct {
        const char* name;
        std::string text;
        char delimiter;
    } cases[] = {
        {"commas split the header", "a,b;c\n1,2;3\n", ','},
        {"semicolons", "a;b;c\n1;2;3\n4;5;6\n", ';'},
        {"semicolons with decimal commas and a title",
         "Umsatz M\xC3\xA4rz;;\nKunde;Betrag;Menge\nx;1,5;3\ny;2,25;4\n", ';'},
        {"a comma in the title above semicolons and decimal commas",
         "Lager K\xC3\xB6ln, 1. M\xC3\xA4rz;;\nArtikel;Menge;Preis\nSchraube;120;0,15\nMutter;1200;0,075\n",
         ';'},
        {"decimal commas in every row below the header", "a;b\n1,5;2,5\n3,25;4\n", ';'},
        {"commas below a title", "Report\na,b\n1,2\n", ','},
        {"a title without delimiters above tabs", "Report\na\tb\n1\t2\n3\t4\n", '\t'},
        {"bars", "a|b\n1|2\n", '|'},
        {"a quoted header of semicolons", "\"Name\";\"Amount\"\n\"x\";1\n", ';'},
        {"semicolons in one row of a one-column file", "Note\nfree text\nsee; also\n", ','},
        {"uneven semicolons", "a;b\n1;2;3\n4\n", ','},
        {"tabs and semicolons alike: the higher count", "a;b\tc;d\n1;2\t3;4\n", ';'},
        {"R's write.table", "\"Ozone\" \"Wind\"\n41 7.4\n36 8\n", kWhitespaceDelimiter},
        {"R's write.table with row names", "\"Ozone\" \"Wind\"\n\"1\" 41 7.4\n\"2\" 36 8\n",
         kWhitespaceDelimiter},
        {"aligned columns", "name   qty\nbolt   12\nnut    100\n", kWhitespaceDelimiter},
        {"numpy's savetxt below a comment", "# x y\n1.0e+00 2.0e+00\n3.0e+00 4.0e+00\n",
         kWhitespaceDelimiter},
        {"one column of names with a space", "Full name\nAda Lovelace\nAlan Turing\n", ','},
        {"words between single blanks, four a line",
         "first last state\nJohn Smith WA\nMary Hart CA\nEvan Nolan IL\n", kWhitespaceDelimiter},
        {"three words a line on too few lines", "Full legal name\nAda King Lovelace\nAlan Mathison Turing\n",
         ','},
        {"words of one line fewer than the header", "a b c d\nJohn Smith WA\nMary Hart CA\nEvan Nolan IL\n",
         ','},
        {"tabs in the header's line below comments without any",
         "# services\n#\ntcpmux\t\t1/tcp\t# multiplexer\ncompressnet\t2/tcp\t# utility\nrje\t\t5/tcp\n",
         kWhitespaceDelimiter},
        {"uneven words", "Title\nsome words here\nmore words\n", ','},
        {"one line", "a;b;c\n", ';'},
        {"empty", "", ','},
    };
    for (const auto& c : cases) EXPECT_EQ(SniffDelimiter(c.text, CsvDialect()), c.delimiter) << c.name;
    // Lines --skip-lines passes over are not judged.
    CsvDialect skipping;
    // The only comma is in the line passed over, so the two lines below must decide alone.
    skipping.skip_lines = 1;
    EXPECT_EQ(SniffDelimiter("x,y\na;b\n1;2\n", skipping), ';');
}

TEST(DecimalRounding, RoundsHalfAwayFromZeroOnTheDigits) {
    // The exponent moves the point before digits are cut: 1.25E-3 is 0.00125, whose fifth decimal,
    // a 5, lifts the fourth from 2 to 3 and gives 0.0013. Leading zeros and a plus sign go and
    // missing decimals are filled, so 007.10 at three becomes 7.100.
    const struct {
        const char* text;
        // The point the input uses; the result has a dot either way, as 1,25e3 becomes 1250.00.
        char point;
        std::size_t decimals;
        const char* rounded;
        // True only if a digit other than zero was dropped.
        bool changed;
        // Digits of the result from the first to the last that is not zero: 7.100 has 2, 1000 has
        // 1 and 0.00 none.
        std::size_t significant;
    } cases[] = {
        {"2.675", '.', 2, "2.68", true, 3},       // the double below 2.675 would give 2.67
        {"1.005", '.', 2, "1.01", true, 3},       //
        {"-2.665", '.', 2, "-2.67", true, 3},     //
        {"-0.005", '.', 2, "-0.01", true, 1},     //
        {"-0.004", '.', 2, "0.00", true, 0},      // a zero has no sign
        {"9.995", '.', 2, "10.00", true, 1},      // the carry adds a digit
        {"999.5", '.', 0, "1000", true, 1},       //
        {"0.5", '.', 0, "1", true, 1},            //
        {"0.49999", '.', 0, "0", true, 0},        //
        {"12", '.', 2, "12.00", false, 2},        //
        {"+1.50", '.', 1, "1.5", false, 2},       // a dropped zero changes nothing
        {"007.10", '.', 3, "7.100", false, 2},    //
        {"1,25e3", ',', 2, "1250.00", false, 3},  //
        {"1.25E-3", '.', 4, "0.0013", true, 2},   //
        {"5e-5", '.', 4, "0.0001", true, 1},      //
        {"1e-9", '.', 2, "0.00", true, 0},        //
        {".5", '.', 1, "0.5", false, 1},          //
        {"5.", '.', 1, "5.0", false, 1},          //
        {"123456789012345678", '.', 0, "123456789012345678", false, 18},
    };
    for (const auto& c : cases) {
        RoundedDecimal out;
        ASSERT_TRUE(RoundDecimal(c.text, c.point, c.decimals, 100, out)) << c.text;
        EXPECT_EQ(out.text, c.rounded) << c.text;
        EXPECT_EQ(out.changed, c.changed) << c.text;
        EXPECT_EQ(out.significant, c.significant) << c.text;
    }
}

TEST(DecimalRounding, RefusesWholePartsPastTheLimitAndOtherForms) {
    RoundedDecimal out;
    // The limit counts the whole digits after rounding: the four of 9999 just fit, and a carry to
    // a fifth does not.
    EXPECT_TRUE(RoundDecimal("9999.4", '.', 0, 4, out));
    EXPECT_FALSE(RoundDecimal("9999.5", '.', 0, 4, out));  // 10000 after rounding
    EXPECT_FALSE(RoundDecimal("1e300", '.', 2, 250, out));
    // The point is a comma here, so 1.5 is refused just as a second comma is.
    for (const char* text : {"", "-", "1.5", "1,2,3", "1e", "e5", "1x"})
        EXPECT_FALSE(RoundDecimal(text, ',', 2, 100, out)) << text;
}

// The library's rule: a point form (with the point a whole number ends
// with) longer than 254 characters keeps the exponent text.
TEST(StoredNumbers, TellHowTheDbaseFileWritesThem) {
    // Several cases sit on either side of the limit. 1e+252 has 253 whole digits and its point,
    // 254 characters, and stays a point form; one more digit or a minus makes 255 and keeps the
    // text. Below one, 1e-252 takes a zero, the point and 252 decimals, again 254.
    const struct {
        const char* stored;
        bool kept_as_text;
        // The minus counts in the whole part, so -0.5 has 2: the sign and the zero.
        std::size_t decimals, whole;
        std::size_t at_two;  // its length in the dBASE file at 2 decimals
    } cases[] = {
        {"2207.01", false, 2, 4, 7},    {"12.", false, 0, 2, 5},        {"-0.5", false, 1, 2, 5},
        {"-0", false, 0, 2, 5},         {"-2.5e-07", false, 8, 2, 11},  {"1.5e+20", false, 0, 21, 24},
        {"1e+252", false, 0, 253, 256}, {"1e+253", true, 0, 254, 6},    {"-1e+252", true, 0, 254, 7},
        {"1e-251", false, 251, 1, 253}, {"1e-252", false, 252, 1, 254}, {"1e-253", true, 253, 1, 6},
        {"9e-282", true, 282, 1, 6},    {"inf", false, 0, 0, 3},
    };
    for (const auto& c : cases) {
        const StoredNumber number = DescribeStoredNumber(c.stored);
        EXPECT_EQ(number.kept_as_text, c.kept_as_text) << c.stored;
        EXPECT_EQ(number.decimals, c.decimals) << c.stored;
        EXPECT_EQ(number.whole, c.whole) << c.stored;
        // A point form takes its whole part, the point and the larger of its own decimals and the
        // two asked for: -2.5e-07 takes 2 + 1 + 8 = 11. A number kept as text takes the length of
        // that text whatever the decimals, which is why the length is passed in.
        EXPECT_EQ(DbaseWrittenLength(number, std::strlen(c.stored), 2), c.at_two) << c.stored;
    }
}

// A pin holds what the table keeps unpinned: its 15 digits where the
// decimals reach them, .9999 in N(5,4), 1e+253 as its exponent text.
TEST(PinnedNumbers, HoldWhatTheTableKeeps) {
    const struct {
        const char* number;
        // The width counts the sign and the point. 1 at four decimals is 1.0000, six characters,
        // and is refused in five; 0.9999 gets in because the zero before the point can go, and
        // -0.5 fits three as -.5.
        unsigned width, decimals;
        const char* rounded;  // nullptr: refused
        // Set when the limit of 15 digits alters the number, as when the last digit of
        // 7647029744500212 becomes 0. Plain rounding to the field's decimals, as of 0.99994, does
        // not count.
        bool digits_lost;
    } cases[] = {
        {"6530.7219654544547214", 16, 11, "6530.72196545446", true},  // not ...445, the text at 11
        {"6530.7219654544547214", 16, 8, "6530.72196545", false},     // rounded before the 15th digit
        {"7647029744500212e+1", 20, 0, "76470297445002100", true},
        {"0.99994", 5, 4, "0.9999", false},
        {"0.5", 3, 1, "0.5", false},
        {"-0.5", 3, 1, "-0.5", false},
        {"1", 5, 4, nullptr, false},
        {"-0.5", 5, 4, nullptr, false},
        {"1e253", 6, 1, "9.9999999999999994e+252", false},  // the double of 1e253: 1e+253 stored
        {"1e252", 6, 1, nullptr, false},                    // its point form fits 254: too wide for N(6,1)
    };
    for (const auto& c : cases) {
        FieldSpec field;
        field.name = "a";
        field.type = 'N';
        field.pinned = true;
        field.width = c.width;
        field.decimals = c.decimals;
        // Made anew for each case, so that no result hangs on the numbers tried before.
        PinnedValues pins;
        RoundedDecimal rounded;
        bool digits_lost = false;
        std::string problem;
        const bool fits = pins.FitNumber(field, 0, c.number, '.', 2, rounded, digits_lost, problem);
        EXPECT_EQ(fits, c.rounded != nullptr) << c.number << " " << problem;
        if (!fits) continue;
        EXPECT_EQ(rounded.text, c.rounded) << c.number;
        EXPECT_EQ(digits_lost, c.digits_lost) << c.number;
    }
}

// The figures of a field its values size, and why no size would hold some.
TEST(NumberLayouts, CoverEveryDigitAndTellWhereNoSizeHolds) {
    // The width is that of the longest value at the most decimals found in the values or written
    // in the input: 10.00 needs 5. A number kept as exponent text counts by its length and adds no
    // decimals, so 1e+253 beside 1.5 gives 6 and 1. In the last case the 7 characters of -689980,
    // the point and 250 decimals make 258, past what a point form may take, hence the reason.
    const struct {
        std::vector<double> values;
        std::size_t written;  // the most decimals the input wrote
        unsigned width, decimals;
        const char* reason;  // the start of it, "" for none
    } cases[] = {
        {{0.123456789012345, 1.0 / 3}, 0, 17, 15, ""},
        {{1.5, 10}, 0, 4, 1, ""},
        // 10.00 and 1.50 as written: their trailing zeros count.
        {{1.5, 10}, 2, 5, 2, ""},
        {{1.25, 3}, 1, 4, 2, ""},
        {{1e253, 1.5}, 0, 6, 1, ""},
        {{-0.0}, 0, 3, 0, ""},
        {{9e-282}, 0, 6, 0, "no --schema size holds its numbers as written here (9e-282 keeps"},
        {{1e-250, -689980},
         0,
         258,
         250,
         "no --schema size holds its numbers as written here (at 250 decimals -689980"},
    };
    for (const auto& c : cases) {
        dbfmt::WideTable table;
        ASSERT_EQ(table.AddField('N', "a"), DBFMT_OK);
        for (double value : c.values) ASSERT_EQ(table.AddRecord('N', &value, 0), DBFMT_OK);
        std::vector<FieldSpec> fields(1);
        fields[0].name = "a";
        fields[0].type = 'N';
        TableNotes notes;
        ApplyNumberLayouts(fields, {c.written}, table, notes);
        EXPECT_EQ(table.fieldWidths[0], c.width) << c.values[0];
        EXPECT_EQ(table.fieldDecimals[0], c.decimals) << c.values[0];
        // One entry is due for each field, also where a size holds and the entry is empty.
        ASSERT_EQ(notes.no_size_holds.size(), 1u);
        EXPECT_EQ(notes.no_size_holds[0].rfind(c.reason, 0), 0u) << notes.no_size_holds[0];
        // Any text starts with the empty string, so the check above proves nothing where no reason
        // is due; this one does.
        EXPECT_EQ(notes.no_size_holds[0].empty(), *c.reason == '\0');
    }
}

TEST(ColumnLists, ChooseByNameNumberAndRangeInTheGivenOrder) {
    // The last two names also read as a number and as a range, to show that a name wins over a
    // position.
    const std::vector<std::string> names = {"ID", "NAME", "A", "B", "A2", "2021", "1-2"};
    // Lists count columns from 1, the results from 0. The first case takes B, 1, NAME and 5 as 3,
    // 0, 1 and 4, then drops ID and leaves 3, 1, 4 in the order asked for. Without --select the
    // whole header is taken in its own order. An open range runs to the last column, so 6- gives 5
    // and 6.
    const struct {
        const char* select;  // null: no --select
        const char* exclude;
        std::vector<std::size_t> columns;
        // 2021 and #6 choose the same column, but only the first brings a note, as the # leaves no
        // doubt that a position is meant.
        std::size_t notes;
    } cases[] = {
        {"B,1,NAME,5", "ID", {3, 1, 4}, 0},
        {nullptr, "2,A", {0, 3, 4, 5, 6}, 0},
        {"3-5", nullptr, {2, 3, 4}, 0},
        {"6-,1", nullptr, {5, 6, 0}, 0},
        {"NAME,3-4", "4", {1, 2}, 0},
        {"#1-3", "#2-2", {0, 2}, 0},
        // A number or range that is a field's name means the field, and is told.
        {"2021", nullptr, {5}, 1},
        {"1-2,#1-2", nullptr, {6, 0, 1}, 1},
        {"#6", nullptr, {5}, 0},
        {nullptr, "5-", {0, 1, 2, 3}, 0},
    };
    for (const auto& c : cases) {
        ColumnChoice choice;
        std::string error;
        if (c.select != nullptr) {
            choice.has_select = true;
            ASSERT_TRUE(ParseColumnList("--select", c.select, choice.select, error)) << error;
        }
        if (c.exclude != nullptr) {
            ASSERT_TRUE(ParseColumnList("--exclude", c.exclude, choice.exclude, error)) << error;
        }
        std::vector<std::size_t> columns;
        std::vector<std::string> notes;
        ASSERT_TRUE(ChooseColumns(choice, names, columns, error, notes)) << error;
        EXPECT_EQ(columns, c.columns) << (c.select != nullptr ? c.select : c.exclude);
        EXPECT_EQ(notes.size(), c.notes) << (c.select != nullptr ? c.select : "");
    }
}

// These fail on their form alone, before a header is known. Zero is refused at either end of a
// range, and a comma at the end of the list counts as an empty name after it.
TEST(ColumnLists, BadFormsAreRefusedWhenParsed) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"0", "--select: column numbers count from 1"},
        {"#0", "--select: column numbers count from 1"},
        {"0-3", "--select: column numbers count from 1"},
        {"3-0", "--select: column numbers count from 1"},
        {"5-2", "--select: 5-2: a range runs from the lower number to the higher, such as 2-5"},
        {"#", "--select: #: # is followed by a column number or a range, such as #3, #3-7 or #65-"},
        {"#a", "--select: #a: # is followed by a column number or a range"},
        {"#3-x", "--select: #3-x: # is followed by"},
        {"A,,B", "--select: an empty name in the list"},
        {"1-64,", "--select: an empty name in the list"},
    };
    for (const auto& c : cases) {
        std::vector<ColumnRef> refs;
        std::string error;
        EXPECT_FALSE(ParseColumnList("--select", c.text, refs, error)) << c.text;
        // Only the start is compared, so the table may leave off the rest of a long message.
        EXPECT_EQ(error.compare(0, std::strlen(c.error), c.error), 0) << c.text << ": " << error;
    }
    // Forms that are names: a dash that makes no range of numbers.
    for (const char* name : {"a-b", "e-mail", "-3", "3--5", "1-2-3", "#x"}) {
        std::vector<ColumnRef> refs;
        std::string error;
        const bool parsed = ParseColumnList("--select", name, refs, error);
        // A # calls for a number, so #x cannot fall back to being a name as the others do.
        if (name[0] == '#') {
            EXPECT_FALSE(parsed) << name;
            continue;
        }
        ASSERT_TRUE(parsed) << name << ": " << error;
        EXPECT_EQ(refs[0].kind, ColumnRef::Kind::kName) << name;
    }
}

TEST(ColumnLists, ChoiceErrorsNameTheItem) {
    const std::vector<std::string> names = {"A", "B", "A", "e-mail"};
    // These lists are well formed and fail only against the header. An open range that starts past
    // the last column is an error, not an empty choice, and a column reached twice is refused with
    // both items that named it. An unknown name with a dash also gets a hint about ranges. E_mail
    // brings e-mail to the front of the names offered, while x leaves them in header order.
    const struct {
        const char* select;
        const char* error;
    } cases[] = {
        {"5-", "--select names columns 5-, but the header has 4 columns"},
        {"3-9", "--select names columns 3-9, but the header has 4 columns"},
        {"#9", "--select names column #9, but the header has 4 columns"},
        {"1-2,2", "--select names column 2 (B) twice (in 1-2 and 2)"},
        {"A",
         "--select names field A, which columns 1 and 3 both have; give its number as #N, or name them apart "
         "with --rename"},
        {"a-b",
         "--select names field a-b, which the header does not have (a range of columns is written with "
         "their numbers, such as 3-7, or 65- to the last column); its names, nearest first: A, B and e-mail"},
        // Nearest first, each name once: A stands for columns 1 and 3.
        {"e-mail,x",
         "--select names field x, which the header does not have; its names, nearest first: A, B and e-mail"},
        {"E_mail",
         "--select names field E_mail, which the header does not have; its names, nearest first: e-mail, A "
         "and B"},
    };
    for (const auto& c : cases) {
        ColumnChoice choice;
        // Set by hand, as ParseColumnList is handed only the list and the error text.
        choice.has_select = true;
        std::string error;
        ASSERT_TRUE(ParseColumnList("--select", c.select, choice.select, error)) << c.select;
        std::vector<std::size_t> columns;
        std::vector<std::string> notes;
        EXPECT_FALSE(ChooseColumns(choice, names, columns, error, notes)) << c.select;
        EXPECT_EQ(error, c.error) << c.select;
    }
}

}  // namespace
}  // namespace dbfmt_cli
