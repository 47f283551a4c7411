// Cuts on whole characters in every kind of code page, the display widths
// the column-aligned file is measured in, and that file as the command
// writes it: the library's bytes for ASCII, lined up on screen beyond it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "dbfmt.h"
#include "encodings/code_pages.h"
#include "encodings/display_width.h"
#include "encodings/text_decoding.h"
#include "input/input_decoding.h"
#include "output/display_columns.h"
#include "table/wide_table.h"

namespace dbfmt_cli {
namespace {

TEST(WholeCharacterCut, NeverEndsInsideACharacter) {
    const struct {
        const char* page;  // null: UTF-8
        const char* text;
        std::size_t limit;
        std::size_t kept;
    } cases[] = {
        {nullptr, "caf\xC3\xA9", 4, 3},
        {nullptr, "caf\xC3\xA9", 5, 5},
        {"cp1252", "caf\xE9x", 4, 4},
        // ソ表ソ in cp932, trail bytes 0x5C: only a walk from the start
        // tells the 0x5C that ends a character from one that starts one.
        {"cp932", "\x83\x5C\x95\x5C\x83\x5C", 3, 2},
        {"cp932", "\x83\x5C\x95\x5C\x83\x5C", 4, 4},
        {"cp932", "a\x83\x5C\x95\x5C", 2, 1},
        // Half-width katakana: one byte each.
        {"cp932", "\xB1\xB2\xB3", 2, 2},
        {"cp936", "\xB6\xAB\xBE\xA9", 3, 2},
        {"cp949", "x\xBC\xAD\xBF\xEF", 4, 3},
        {"cp950", "\xA5\x5C\xAF\xE0", 1, 0},
        {"cp950", "\xA5\x5C\xAF\xE0", 9, 4},
    };
    for (const auto& c : cases) {
        const CodePage* page = c.page != nullptr ? FindCodePage(c.page) : nullptr;
        EXPECT_EQ(WholeCharacterCut(page, c.text, c.limit), c.kept)
            << (c.page ? c.page : "utf-8") << " " << c.limit;
    }
}

TEST(EastAsianDecoding, ReadsOneTwoAndFourByteCharacters) {
    const struct {
        const char* page;
        std::string bytes;
        const char* utf8;  // null: refused
    } cases[] = {
        {"cp932", "\x83\x5C\x95\x5C ok", "\xE3\x82\xBD\xE8\xA1\xA8 ok"},
        {"cp932", "\xB1", "\xEF\xBD\xB1"},
        {"cp932", "a\x83", nullptr},     // a lead byte at the end
        {"cp932", "\x81\x20", nullptr},  // no trail byte after it
        {"cp949", "\xBC\xAD\xBF\xEF", "\xEC\x84\x9C\xEC\x9A\xB8"},
        {"cp950", "\xBB\x4F\xA5\x5F", "\xE8\x87\xBA\xE5\x8C\x97"},
        {"gb18030", "\xB6\xAB\xBE\xA9", "\xE4\xB8\x9C\xE4\xBA\xAC"},
        {"gb18030", "\x81\x30\x81\x30", "\xC2\x80"},               // the first four-byte character
        {"gb18030", "\x84\x31\xA4\x39", "\xEF\xBF\xBF"},           // U+FFFF
        {"gb18030", "\x90\x30\x81\x30", "\xF0\x90\x80\x80"},       // U+10000
        {"gb18030", "\xE3\x32\x9A\x35", "\xF4\x8F\xBF\xBF"},       // U+10FFFF
        {"gb18030", "\xE3\x32\x9A\x36", nullptr},                  // past Unicode
        {"gb18030", "\x81\x30\x81", nullptr},                      // cut short
        {"gb18030", std::string("\x84\x31\xA5\x30", 4), nullptr},  // past U+FFFF's sequence
    };
    for (const auto& c : cases) {
        const CodePage* page = FindCodePage(c.page);
        ASSERT_NE(page, nullptr);
        TextDecoder decoder(*page);
        std::string buffer;
        std::string_view decoded;
        std::size_t bad_at = 0;
        const bool ok = decoder.Decode(c.bytes, buffer, decoded, bad_at);
        EXPECT_EQ(ok, c.utf8 != nullptr) << c.page << " " << c.bytes;
        if (ok && c.utf8 != nullptr) {
            EXPECT_EQ(decoded, c.utf8) << c.page;
        }
    }
}

TEST(DisplayWidth, CountsTheColumnsATerminalShows) {
    const struct {
        const char* text;
        std::size_t columns;
    } cases[] = {
        {"Cafe", 4},
        {"Caf\xC3\xA9", 4},   // é, one character
        {"Cafe\xCC\x81", 4},  // e and a combining acute accent
        {"Stra\xC3\x9F"
         "e",
         6},                                          // ß
        {"\xE6\x9D\xB1\xE4\xBA\xAC", 4},              // 東京
        {"\xEC\x84\x9C\xEC\x9A\xB8", 4},              // 서울
        {"\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB", 2},  // 한 as jamo: the vowel and final join it
        {"\xEF\xBD\xB1", 1},                          // half-width katakana
        {"\xEF\xBC\xA1", 2},                          // full-width A
        {"\xF0\x9F\x98\x80", 2},                      // an emoji
        {"a\xE2\x80\x8B"
         "b",
         2},  // a zero-width space
        {"a\xC2\xAD"
         "b",
         3},                      // the soft hyphen shows
        {"\xD9\x85\xD9\x8E", 1},  // an Arabic letter with its vowel mark
        {"a\xFF"
         "b",
         3},  // a byte that is no UTF-8: one column
    };
    for (const auto& c : cases) EXPECT_EQ(DisplayWidth(c.text), c.columns) << c.text;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string TemporaryPath(const char* name) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return (::testing::TempDir().empty() ? std::string("./") : ::testing::TempDir()) + test->name() + "-" +
           name;
}

// A table of every type, missing values and host-set widths among them.
void FillTable(dbfmt::WideTable& table, const char* text_a, const char* text_b) {
    ASSERT_EQ(table.AddField('C', "NAME"), DBFMT_OK);
    ASSERT_EQ(table.AddField('N', "QTY"), DBFMT_OK);
    ASSERT_EQ(table.AddField('D', "D"), DBFMT_OK);
    ASSERT_EQ(table.AddField('T', "AT"), DBFMT_OK);
    ASSERT_EQ(table.AddField('L', "OK"), DBFMT_OK);
    ASSERT_EQ(table.AddField('F', "RATE_OF_THE_DAY"), DBFMT_OK);
    ASSERT_EQ(table.AddField('D', "NEVER"), DBFMT_OK);
    const double qty = 12.5, whole = 3, rate = -0.25;
    const char yes = 1;
    ASSERT_EQ(table.AddRecord('C', text_a, 'N', &qty, 'D', "20240102", 'T', "13450099", 'L', &yes, 'F', &rate,
                              'D', nullptr, 0),
              DBFMT_OK);
    ASSERT_EQ(table.AddRecord('C', text_b, 'N', &whole, 'D', nullptr, 'T', nullptr, 'L', nullptr, 'F',
                              nullptr, 'D', nullptr, 0),
              DBFMT_OK);
    ASSERT_EQ(table.AddRecord('C', "", 0), DBFMT_OK);  // ended early
}

TEST(DisplayColumns, AreTheLibrarysBytesForAscii) {
    for (const std::uint16_t name_width : {std::uint16_t(0), std::uint16_t(12), std::uint16_t(65535)}) {
        dbfmt::WideTable table;
        FillTable(table, "Bolt", "Washer, wide");
        if (name_width != 0) table.fieldWidths[0] = name_width;  // a width a host set
        table.fieldDecimals[1] = 3;
        const std::string library = TemporaryPath("library.txt"), own = TemporaryPath("own.txt");
        ASSERT_EQ(table.WriteColumns(library.c_str()), DBFMT_OK);
        ASSERT_EQ(WriteDisplayColumns(table, own.c_str()), DBFMT_OK);
        EXPECT_EQ(ReadFile(own), ReadFile(library)) << "width " << name_width;
        EXPECT_FALSE(HoldsBytesBeyondAscii(table));
        std::remove(library.c_str());
        std::remove(own.c_str());
    }
}

// Where each line's cells start, in display columns: a cell starts after
// two spaces or more.
std::vector<std::size_t> CellStarts(const std::string& line) {
    std::vector<std::size_t> starts;
    std::size_t column = 0, spaces = 0;
    for (std::size_t at = 0; at < line.size();) {
        std::uint32_t code = 0;
        std::size_t length = DecodeUtf8(line, at, code);
        if (length == 0) length = 1;
        if (line[at] == ' ') {
            ++spaces;
        } else {
            if (at == 0 || spaces >= 2) starts.push_back(column);
            spaces = 0;
        }
        column += static_cast<std::size_t>(CharacterWidth(code));
        at += length;
    }
    return starts;
}

TEST(DisplayColumns, LineUpOnScreenBeyondAscii) {
    const struct {
        const char* a;
        const char* b;
    } cases[] = {
        {"Caf\xC3\xA9", "Bolt"},
        {"Stra\xC3\x9F"
         "e",
         "Washer"},
        {"\xE6\x9D\xB1\xE4\xBA\xAC", "Osaka"},
        {"Cafe\xCC\x81\xCC\xA7", "\xEC\x84\x9C\xEC\x9A\xB8"},
    };
    for (const auto& c : cases) {
        dbfmt::WideTable table;
        FillTable(table, c.a, c.b);
        EXPECT_TRUE(HoldsBytesBeyondAscii(table));
        const std::string own = TemporaryPath("own.txt");
        ASSERT_EQ(WriteDisplayColumns(table, own.c_str()), DBFMT_OK);
        std::istringstream lines(ReadFile(own));
        std::string header, first;
        std::getline(lines, header, '\r');
        lines.ignore(1);
        std::getline(lines, first, '\r');
        const std::vector<std::size_t> starts = CellStarts(header);
        EXPECT_EQ(starts.size(), 7u);
        EXPECT_EQ(CellStarts(first), std::vector<std::size_t>(starts.begin(), starts.end() - 1)) << c.a;
        // The text column is as wide as its widest text and two columns.
        EXPECT_EQ(starts[1], std::max<std::size_t>(DisplayWidth(c.a), DisplayWidth(c.b)) + 2) << c.a;
        std::remove(own.c_str());
    }
}

// --input-encoding decodes the input a step of 8 MiB at a time: characters
// that a step's end cuts (GB18030's four bytes and two, cp932's two with
// an ASCII trail byte) decode whole, and a byte that is no character just
// before a step's end is still refused.
TEST(InputDecoding, DecodesInStepsAcrossTheCharactersTheStepsCut) {
    constexpr std::size_t kStep = 8 << 20;
    const struct {
        const char* page;
        std::size_t before_step;  // where the character starts, before a step's end
        const char* character;
        bool refused;
    } cases[] = {
        {"gb18030", 1, "\x95\x32\x82\x36", false},  // U+1F600, four bytes
        {"gb18030", 3, "\x95\x32\x82\x36", false},
        {"gb18030", 1, "\xC3\xFB", false},
        {"cp932", 1, "\x83\x5C", false},
        {"cp1252", 1, "\x81", true},
        {"cp1252", 4, "\x81", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " at " + std::to_string(c.before_step));
        std::string text = "NAME\n";
        text.append(kStep - c.before_step - text.size(), 'a');
        text += c.character;
        text += "b\n";
        const CodePage* page = FindCodePage(c.page);
        ASSERT_NE(page, nullptr);
        std::string whole;
        std::string_view expected;
        std::size_t bad_at = 0;
        const bool decodes = TextDecoder(*page).Decode(text, whole, expected, bad_at);
        InputText input;
        input.name = "in.csv";
        input.text = text;
        Problems problems;
        EXPECT_EQ(DecodeInput(input, page, CsvDialect(), problems), !c.refused);
        EXPECT_EQ(decodes, !c.refused);
        if (c.refused) {
            ASSERT_EQ(problems.messages.size(), 1u);
            EXPECT_EQ(
                problems.messages[0],
                "in.csv, line 2, column 1: byte 0x81 is no character of code page cp1252; is the input in "
                "another code page? (--input-encoding)");
        } else {
            EXPECT_TRUE(problems.messages.empty());
            EXPECT_TRUE(std::string_view(input.text) == expected);
        }
    }
}

}  // namespace
}  // namespace dbfmt_cli
