// Names as the dBASE file keeps them, the code pages --encoding converts
// to, the .cpg file beside a dBASE file, and names as messages show them.
#include <gtest/gtest.h>

#include <string>

#include "common/problems.h"
#include "common/shown_text.h"
#include "conversion.h"
#include "encodings/code_pages.h"
#include "input/dbase/dbase_input.h"
#include "layout/layout.h"
#include "output/output_files.h"

namespace dbfmt_cli {
namespace {

TEST(DbaseName, KeepsTenBytesAndNeverCutsACharacter) {
    const struct {
        const char* name;
        char type;
        const char* page;  // whose whole characters a cut keeps; null: any byte
        const char* kept;
    } cases[] = {
        {"QTY", 'N', "utf-8", "QTY"},
        {"Attribute_A", 'C', "utf-8", "Attribute_"},
        {"PACKED", 'T', "utf-8", "PACKEDTM9"},
        {"ARRIVAL_TIME", 'T', "utf-8", "ARRIVALTM9"},
        // Three bytes a character: the fourth would end past byte 10.
        {"\xE6\x9D\xB1\xE4\xBA\xAC\xE9\x83\xBD\xE3\x81\xAE", 'C', "utf-8",
         "\xE6\x9D\xB1\xE4\xBA\xAC\xE9\x83\xBD"},
        {"caf\xC3\xA9_table", 'C', "utf-8", "caf\xC3\xA9_tabl"},
        {"abcdefghi\xC3\xA9", 'C', "utf-8", "abcdefghi"},
        {"abcdef\xC3\xA9", 'T', "utf-8", "abcdefTM9"},
        // In a single-byte code page every byte is a character.
        {"abcdefghi\xE9x", 'C', "cp1252", "abcdefghi\xE9"},
        {"abcdefghi\xE9x", 'C', nullptr, "abcdefghi\xE9"},
        // cp932 a東京都の東: byte 10 is the first of 東's two.
        {"\x61\x93\x8C\x8B\x9E\x93\x73\x82\xCC\x93\x8C", 'C', "cp932",
         "\x61\x93\x8C\x8B\x9E\x93\x73\x82\xCC"},
        {"\x61\x93\x8C\x8B\x9E\x93\x73\x82\xCC\x93\x8C", 'C', nullptr,
         "\x61\x93\x8C\x8B\x9E\x93\x73\x82\xCC\x93"},
        // cp950 功能: a trail byte 0x5C (backslash) is no character's start.
        {"ab\xA5\x5C\xAF\xE0\xA5\x5C\xAF\xE0", 'T', "cp950", "ab\xA5\x5C\xAF\xE0TM9"},
    };
    for (const auto& c : cases) {
        const CodePage* page = c.page != nullptr ? FindCodePage(c.page) : nullptr;
        EXPECT_EQ(DbaseName(c.name, c.type, page), c.kept) << c.name;
    }
}

// Names as the dBASE file's readers tell them apart: ASCII case alone is
// folded, so that the descriptors' names and a template's are checked
// alike.
TEST(DbaseNameKey, FoldsAsciiCaseAlone) {
    const struct {
        const char* a;
        const char* b;
        bool one;
    } cases[] = {
        {"name", "NAME", true},
        {"Attribut_1", "ATTRIBUT_1", true},
        {"St\xC3\xBC"
         "ck",
         "st\xC3\xBC"
         "CK",
         true},
        {"St\xC3\xBC"
         "ck",
         "ST\xC3\x9C"
         "CK",
         false},  // ü and Ü
        {"St\xFC"
         "ck",
         "ST\xDC"
         "CK",
         false},  // in cp1252
        {"a_1", "A-1", false},
        {"[", "{", false},
        {"@", "`", false},  // no letters: the bytes next to A and Z stay
    };
    for (const auto& c : cases) EXPECT_EQ(DbaseNameKey(c.a) == DbaseNameKey(c.b), c.one) << c.a << " " << c.b;
}

// The code page a dBASE table names, a dBASE input's and a template's alike.
TEST(DbaseDeclaredPage, TheByteElseTheCpgFile) {
    const struct {
        unsigned char byte;
        const char* cpg;  // the .cpg file's text; null: none beside the table
        const char* page;
        const char* from_or_absent;
    } cases[] = {
        {0x03, nullptr, "cp1252", "byte 29 (0x03)"},
        {0x02, "1252", "cp850", "byte 29 (0x02)"},
        {0x00, " 1252\r\n", "cp1252", "t.cpg"},
        {0x00, "UTF-8", "utf-8", "t.cpg"},
        {0x4C, "CP850", "cp850", "t.cpg"},
        {0x13, nullptr, "cp932", "byte 29 (0x13)"},
        {0x7B, nullptr, "cp932", "byte 29 (0x7B)"},
        {0x4D, nullptr, "cp936", "byte 29 (0x4D)"},
        {0x7A, nullptr, "cp936", "byte 29 (0x7A)"},
        {0x4E, nullptr, "cp949", "byte 29 (0x4E)"},
        {0x79, nullptr, "cp949", "byte 29 (0x79)"},
        {0x4F, nullptr, "cp950", "byte 29 (0x4F)"},
        {0x78, nullptr, "cp950", "byte 29 (0x78)"},
        {0x00, "CP936", "cp936", "t.cpg"},
        {0x00, "GB18030", "gb18030", "t.cpg"},
        {0x00, "Big5", "cp950", "t.cpg"},
        {0x00, nullptr, nullptr, "byte 29 is 0x00, and there is no t.cpg"},
        {0x4C, "KOI8-R", nullptr,
         "byte 29 is 0x4C, which names no code page dbfmt knows, and t.cpg says \"KOI8-R\", which names no "
         "code "
         "page dbfmt knows"},
    };
    for (const auto& c : cases) {
        SideFile cpg;
        cpg.names = {"t.cpg"};
        if (c.cpg != nullptr) {
            cpg.path = "t.cpg";
            cpg.bytes = c.cpg;
        }
        const DeclaredCodePage declared = DbaseDeclaredPage(c.byte, cpg);
        if (c.page == nullptr) {
            EXPECT_EQ(declared.page, nullptr) << c.from_or_absent;
            EXPECT_EQ(declared.absent, c.from_or_absent);
        } else {
            ASSERT_NE(declared.page, nullptr) << c.from_or_absent;
            EXPECT_STREQ(declared.page->name, c.page);
            EXPECT_EQ(declared.from, c.from_or_absent);
        }
    }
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
        // ソ表 in cp932: trail bytes 0x5C, the backslash of ASCII.
        {"cp932", "\xE3\x82\xBD\xE8\xA1\xA8", true, "\x83\x5C\x95\x5C"},
        // Half-width katakana take one byte; the yen sign, which cp932 lacks, is refused.
        {"cp932", "\xEF\xBD\xB1", true, "\xB1"},
        {"cp932", "\xC2\xA5", false, "(U+00A5) is not in code page cp932"},
        // The cent sign is written as the full-width one's bytes, as Python writes it.
        {"cp932", "\xC2\xA2", true, "\x81\x91"},
        {"cp936", "\xE4\xB8\x9C\xE4\xBA\xAC", true, "\xB6\xAB\xBE\xA9"},
        {"cp949", "\xEC\x84\x9C\xEC\x9A\xB8", true, "\xBC\xAD\xBF\xEF"},
        {"cp950", "\xE8\x87\xBA\xE5\x8C\x97", true, "\xBB\x4F\xA5\x5F"},
        {"cp950", "\xF0\x9F\x98\x80", false, "(U+1F600) is not in code page cp950"},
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
    // The bytes Python's dbf module writes, and GDAL and dbfread read.
    const struct {
        const char* page;
        unsigned char byte;
        const char* cpg;
    } east_asian[] = {{"cp932", 0x13, "CP932"},
                      {"cp936", 0x4D, "CP936"},
                      {"cp949", 0x4E, "CP949"},
                      {"cp950", 0x4F, "CP950"}};
    for (const auto& c : east_asian) {
        EXPECT_EQ(FindCodePage(c.page)->language_driver, c.byte) << c.page;
        EXPECT_STREQ(FindCodePage(c.page)->cpg_text, c.cpg);
    }
    EXPECT_TRUE(FindCodePage("gb18030")->input_only);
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
        {"932", "cp932"},
        {"windows-932", "cp932"},
        {"Shift_JIS", "cp932"},
        {"SJIS", "cp932"},
        {"GBK", "cp936"},
        {"936", "cp936"},
        {"UHC", "cp949"},
        {"windows-949", "cp949"},
        {"Big5", "cp950"},
        {"CP950", "cp950"},
        {"GB18030", "gb18030"},
        {"gb-18030", "gb18030"},
        {"ibm932", nullptr},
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
