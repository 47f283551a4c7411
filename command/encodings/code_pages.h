// The code pages that --encoding converts names and text values to, from
// the UTF-8 of the input, and what the dBASE file says about each: the
// language-driver byte that readers know and the text of a .cpg file.
#ifndef DBFMT_COMMAND_ENCODINGS_CODE_PAGES_H
#define DBFMT_COMMAND_ENCODINGS_CODE_PAGES_H

#include <cstdint>
#include <string>
#include <string_view>

#include "encodings/east_asian_pages.h"

namespace dbfmt_cli {

struct CodePage {
    const char* name;                 // as --encoding takes it and messages show it
    const char* cpg_text;             // the .cpg file's contents
    unsigned char language_driver;    // byte 29 of the dBASE header; 0 when readers know none
    const std::uint16_t* upper_half;  // characters of bytes 0x80 to 0xFF (0: none); null for
                                      // ISO-8859-1 (the byte is the character) and UTF-8
    bool utf8;
    const MultiBytePage* multibyte;  // the East Asian pages: characters of one byte or more
    bool input_only;                 // GB18030: read, never written
};

// The code page for a name in any case, with or without its hyphens and
// underscores (cp1252, windows-1252, 1252, cp850, ibm850, 850, ...,
// iso-8859-1, latin1, 88591, iso-8859-15, latin9, 885915, utf-8, utf8,
// cp932, shift_jis, sjis, cp936, gbk, cp949, uhc, cp950, big5, gb18030),
// or null.
const CodePage* FindCodePage(std::string_view name);
// The names --encoding takes, for messages, and those --input-encoding
// takes (GB18030 besides).
extern const char* const kCodePageList;
extern const char* const kInputCodePageList;

// What becomes of the characters that a code page lacks.
struct Substitution {
    char with = 0;          // the ASCII character written instead; 0: such a character is refused
    std::size_t count = 0;  // characters written as with so far
    std::string first;      // the first of them: "\"€\" (U+20AC)"
};

// Converts UTF-8 text into the code page, appending to out.  On a
// character the code page lacks (unless substitution writes it as its
// character), or bytes that are not UTF-8, returns false with problem in
// words; given a substitution without a character, the problem names
// --substitute.
bool ConvertFromUtf8(const CodePage& page, std::string_view text, std::string& out, std::string& problem,
                     Substitution* substitution = nullptr);

// The bytes of text, in the page (null: UTF-8), that a cut at limit bytes
// keeps: limit, or fewer so as to end on a whole character.
std::size_t WholeCharacterCut(const CodePage* page, std::string_view text, std::size_t limit);

// Reads one UTF-8 character at text[at]; returns its length, or 0 when the
// bytes there are no well-formed UTF-8.
std::size_t DecodeUtf8(std::string_view text, std::size_t at, std::uint32_t& code);

// The longest start of text of at most limit bytes that ends on a whole
// UTF-8 character.
std::size_t WholeCharacterPrefix(std::string_view text, std::size_t limit);

// The bytes of the UTF-8 text that a cut at limit bytes keeps: limit, or
// fewer when the byte at limit continues a well-formed character that
// starts before it.  Bytes that are no UTF-8 there are cut at limit.
std::size_t Utf8CutLength(std::string_view text, std::size_t limit);

}  // namespace dbfmt_cli

#endif
