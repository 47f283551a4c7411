// The East Asian code pages: the double-byte pages cp932 (Shift JIS),
// cp936 (GBK), cp949 (Unified Hangul) and cp950 (Big5), read and written,
// and GB18030, read.  A character takes one byte (ASCII, and the few
// single bytes of a page beyond it) or two, a lead byte and a trail byte;
// in GB18030 also four.
//
// The characters come from tables generated from Python's codecs
// (east_asian_tables.cpp), not from the C library's iconv or the Windows
// API: the command must write the same bytes for every character on Linux
// and Windows, and the systems' converters do not agree with each other
// or from one version to the next.  glibc 2.36's iconv writes 381
// characters of cp932 and 667 of cp950 otherwise than Python does (the yen
// sign as a backslash, the vendors' extensions at other bytes) and reads
// GB18030 by its 2005 mappings; Windows' tables are its own, with best-fit
// look-alikes for characters a page lacks.  Python's codecs are what the
// readers the files go to (dbfread, the dbf module) decode with.  The
// tables are built into the command (about 120 KB); each page's lookup
// tables are laid out from them on first use.
#ifndef DBFMT_COMMAND_ENCODINGS_EAST_ASIAN_PAGES_H
#define DBFMT_COMMAND_ENCODINGS_EAST_ASIAN_PAGES_H

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dbfmt_cli {

struct MultiBytePage {
    int id;                        // which laid-out tables are this page's
    const std::uint16_t* singles;  // characters of bytes 0x80 to 0xFF alone (0: none)
    const std::uint16_t* grid;     // the two-byte characters, as a stream (see the generator)
    std::size_t grid_words;
    const std::uint16_t* exceptions;  // pairs of a character and its bytes, where they are not
    std::size_t exception_count;      // the first bytes that decode to it (0: not written)
    bool four_byte;                   // GB18030: four-byte sequences for the rest of Unicode
};

extern const MultiBytePage kCp932Bytes;
extern const MultiBytePage kCp936Bytes;
extern const MultiBytePage kCp949Bytes;
extern const MultiBytePage kCp950Bytes;
extern const MultiBytePage kGb18030Bytes;

// Reads one character at text[at]: its length (1, 2 or 4), or 0 where the
// bytes there are no character of the page (a lone lead byte at the end
// included).
std::size_t DecodeMultiByte(const MultiBytePage& page, std::string_view text, std::size_t at,
                            std::uint32_t& code);

// The bytes of code in the page, in out: their count (1 or 2), or 0 when
// the page lacks it.
std::size_t EncodeMultiByte(const MultiBytePage& page, std::uint32_t code, char out[2]);

// The bytes of text (in the page) that a cut at limit bytes keeps: limit,
// or one fewer where the limit falls between the bytes of a character.
std::size_t MultiByteCutLength(const MultiBytePage& page, std::string_view text, std::size_t limit);

}  // namespace dbfmt_cli

#endif
