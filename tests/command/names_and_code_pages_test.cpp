// Names as the dBASE file keeps them, the code pages --encoding converts
// to, the .cpg file beside a dBASE file, and names as messages show them.
#include <gtest/gtest.h>

#include <string>

#include "common/problems.h"
#include "common/shown_text.h"
#include "conversion.h"
#include "encodings/code_pages.h"
#include "layout/layout.h"
#include "output/output_files.h"

namespace dbfmt_cli {
namespace {

TEST(DbaseName, KeepsTenBytesAndNeverCutsACharacter) {
    const struct {
        const char* name;
        char type;
        bool utf8;
        const char* kept;
    } cases[] = {
        {"QTY", 'N', true, "QTY"},
        {"Attribute_A", 'C', true, "Attribute_"},
        {"PACKED", 'T', true, "PACKEDTM9"},
        {"ARRIVAL_TIME", 'T', true, "ARRIVALTM9"},
        // Three bytes a character: the fourth would end past byte 10.
        {"\xE6\x9D\xB1\xE4\xBA\xAC\xE9\x83\xBD\xE3\x81\xAE", 'C', true,
         "\xE6\x9D\xB1\xE4\xBA\xAC\xE9\x83\xBD"},
        {"caf\xC3\xA9_table", 'C', true, "caf\xC3\xA9_tabl"},
        {"abcdefghi\xC3\xA9", 'C', true, "abcdefghi"},
        {"abcdef\xC3\xA9", 'T', true, "abcdefTM9"},
        // In a single-byte code page every byte is a character.
        {"abcdefghi\xE9x", 'C', false, "abcdefghi\xE9"},
    };
    for (const auto& c : cases) EXPECT_EQ(DbaseName(c.name, c.type, c.utf8), c.kept) << c.name;
}

TEST(CodePages, ConvertUtf8OrNameTheCharacterMissing) {
    const struct {
        const char* page;
        const char* text;
        bool ok;
        const char* result;  // the bytes, or a part of the problem
    } cases[] = {
        {"cp1252", "Caf\xC3\xA9 \xE2\x82\xAC", true, "Caf\xE9 \x80"},
        {"windows-1252", "\xC5\x92", true, "\x8C"},
        {"cp850", "Caf\xC3\xA9", true, "Caf\x82"},
        {"CP437", "\xC3\xA9\xE2\x96\x91", true, "\x82\xB0"},
        {"latin1", "\xC3\xBF", true, "\xFF"},
        {"utf-8", "\xE6\x9D\xB1", true, "\xE6\x9D\xB1"},
        {"cp850", "\xE2\x82\xAC", false, "(U+20AC) is not in code page cp850"},
        {"iso-8859-1", "\xC5\x92", false, "(U+0152) is not in code page iso-8859-1"},
        {"cp1252", "a\xE9", false, "byte 2 (0xE9) is not UTF-8 text"},
        {"utf-8", "\xC0\x80", false, "byte 1 (0xC0) is not UTF-8 text"},
        {"utf-8", "\xED\xA0\x80", false, "is not UTF-8 text"},  // a surrogate
        {"cp437", "\xE6\x9D", false, "is not UTF-8 text"},      // cut short
        {"cp1250", "\xC5\x81", true, "\xA3"},
        {"cp1251", "\xD0\x96", true, "\xC6"},
        {"cp1253", "\xCE\xA9", true, "\xD9"},
        {"cp1254", "\xC4\x9F", true, "\xF0"},
        {"cp1257", "\xC5\xB3", true, "\xF8"},
        {"cp852", "\xC5\x99", true, "\xFD"},
        {"cp866", "\xD0\x81", true, "\xF0"},
        {"cp865", "\xC3\xB8", true, "\x9B"},
        {"cp1251", "\xC3\xA9", false, "(U+00E9) is not in code page cp1251"},
        // The euro sign and the letters in place of ISO-8859-1's signs.
        {"iso-8859-15", "\xE2\x82\xAC \xC5\x92 \xC5\xBE \xC3\xA9", true, "\xA4 \xBC \xB8 \xE9"},
        {"iso-8859-15", "\xC2\xA4", false, "(U+00A4) is not in code page iso-8859-15"},
    };
    for (const auto& c : cases) {
        const CodePage* page = FindCodePage(c.page);
        ASSERT_NE(page, nullptr) << c.page;
        std::string out;
        std::string problem;
        EXPECT_EQ(ConvertFromUtf8(*page, c.text, out, problem), c.ok) << c.page << " " << c.text;
        if (c.ok) {
            EXPECT_EQ(out, c.result) << c.page;
        } else {
            EXPECT_NE(problem.find(c.result), std::string::npos) << problem;
        }
    }
    EXPECT_EQ(FindCodePage("koi8-r"), nullptr);
}

TEST(CodePages, NameTheDriverByteAndCpgText) {
    EXPECT_EQ(FindCodePage("cp437")->language_driver, 0x01);
    EXPECT_EQ(FindCodePage("cp850")->language_driver, 0x02);
    EXPECT_EQ(FindCodePage("cp1252")->language_driver, 0x03);
    EXPECT_EQ(FindCodePage("iso-8859-1")->language_driver, 0x57);
    EXPECT_STREQ(FindCodePage("iso-8859-1")->cpg_text, "ISO-8859-1");
    EXPECT_STREQ(FindCodePage("utf8")->cpg_text, "UTF-8");
    // No byte that readers know: the .cpg alone names it.
    EXPECT_EQ(FindCodePage("iso-8859-15")->language_driver, 0x00);
    EXPECT_STREQ(FindCodePage("latin9")->cpg_text, "ISO-8859-15");
}

TEST(CodePages, NamedByNumberWithTheirOwnPrefixOnly) {
    const struct {
        const char* name;
        const char* page;  // null: no such code page
    } cases[] = {
        {"windows-1250", "cp1250"},
        {"1251", "cp1251"},
        {"CP1253", "cp1253"},
        {"Windows-1254", "cp1254"},
        {"1257", "cp1257"},
        {"ibm852", "cp852"},
        {"866", "cp866"},
        {"IBM865", "cp865"},
        {"850", "cp850"},
        {"ibm437", "cp437"},
        {"1252", "cp1252"},
        {"windows-852", nullptr},
        {"ibm1250", nullptr},
        {"windows-", nullptr},
        {"cp", nullptr},
        {"8-1", nullptr},
        // The .cpg texts that GDAL reads as the pages (ogr2ogr writes the
        // ENCODING it is given), in any case and with or without hyphens.
        {"ISO-8859-15", "iso-8859-15"},
        {"ISO8859-15", "iso-8859-15"},
        {"ISO885915", "iso-8859-15"},
        {"885915", "iso-8859-15"},
        {"8859-15", "iso-8859-15"},
        {"LATIN9", "iso-8859-15"},
        {"88591", "iso-8859-1"},
        {"ISO88591", "iso-8859-1"},
        {"ISO8859_1", "iso-8859-1"},
        {"UTF8", "utf-8"},
        {"CP850", "cp850"},
        {"WINDOWS-1252", "cp1252"},
        {"iso-8859-2", nullptr},
        {"8859", nullptr},
        {"latin", nullptr},
    };
    for (const auto& c : cases) {
        const CodePage* page = FindCodePage(c.name);
        if (c.page == nullptr) {
            EXPECT_EQ(page, nullptr) << c.name;
        } else {
            ASSERT_NE(page, nullptr) << c.name;
            EXPECT_STREQ(page->name, c.page);
        }
    }
}

TEST(CodePages, SubstituteCountsAndNamesTheFirstCharacter) {
    Substitution substitution;
    substitution.with = '?';
    std::string out, problem;
    EXPECT_TRUE(ConvertFromUtf8(*FindCodePage("cp850"), "\xE2\x82\xAC \xC3\xA9 \xE2\x84\xA2", out, problem,
                                &substitution));
    EXPECT_EQ(out, "? \x82 ?");
    EXPECT_EQ(substitution.count, 2u);
    EXPECT_EQ(substitution.first, "\"\xE2\x82\xAC\" (U+20AC)");
    // Bytes that are no UTF-8 are refused all the same.
    EXPECT_FALSE(ConvertFromUtf8(*FindCodePage("cp850"), "a\xE9", out, problem, &substitution));
    EXPECT_NE(problem.find("is not UTF-8 text"), std::string::npos);
}

TEST(CodePageFilePath, ReplacesTheExtension) {
    EXPECT_EQ(CodePageFilePath("out/parts.dbf"), "out/parts.cpg");
    EXPECT_EQ(CodePageFilePath("out/parts"), "out/parts.cpg");
    EXPECT_EQ(CodePageFilePath("out.d/parts"), "out.d/parts.cpg");
    EXPECT_EQ(CodePageFilePath("out/.hidden"), "out/.hidden.cpg");
}

// Each byte that acts on a terminal or is no UTF-8 character as \xHH, a
// backslash as \\; every other character, however long, as it is.
TEST(ShownText, EscapesControlsBadBytesAndBackslashes) {
    const struct {
        std::string text;
        const char* shown;
        std::size_t columns;
    } cases[] = {
        {"plain", "plain", 5},
        {"a\tb\nc", "a\\x09b\\x0Ac", 11},
        {std::string("\0\x1B]0;t\x07\x7F", 8), "\\x00\\x1B]0;t\\x07\\x7F", 20},
        {"C:\\x1B", "C:\\\\x1B", 7},
        {"\xC2\x85\xC2\x9B|\xC2\x9F", "\\xC2\\x85\\xC2\\x9B|\\xC2\\x9F", 25},  // C1 controls
        {"\xC2\xA0\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC2\xA0\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 4},
        {"\xC0\x80", "\\xC0\\x80", 8},                     // an overlong NUL
        {"\xED\xA0\x80", "\\xED\\xA0\\x80", 12},           // a surrogate
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80", 16},  // past U+10FFFF
        {"\xE2\x82", "\\xE2\\x82", 8},                     // cut off
        {"\x80"
         "a\xFF",
         "\\x80a\\xFF", 9},  // no lead byte, no such byte
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShownText(c.text), c.shown) << c.shown;
        EXPECT_EQ(ShownColumns(c.text), c.columns) << c.shown;
    }
}

// A shell word for a message: plain where the shell reads nothing in it,
// in single quotes, or in $'...' where ShownText escapes a byte of it, so
// that the word printed is one the shell reads back as the text.
TEST(ShellWord, QuotesForTheShellAsTheMessageIsPrinted) {
    const struct {
        const char* text;
        const char* printed;
    } cases[] = {
        {"QTY:N", "QTY:N"},
        {"Price (EUR):N", "'Price (EUR):N'"},
        {"it's:C", "'it'\"'\"'s:C'"},
        {"a\\b:C", "$'a\\\\b:C'"},
        {"A\x1B]0;t\x07:C", "$'A\\x1B]0;t\\x07:C'"},
        {"it's\t:C", "$'it'\"'\"$'s\\x09:C'"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShownText(ShellWord(c.text)), c.printed) << c.text;
}

}  // namespace
}  // namespace dbfmt_cli
