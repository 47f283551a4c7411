#include "encodings/code_pages.h"

#include <cstdio>

#include "encodings/code_page_tables.h"

namespace dbfmt_cli {

namespace {

const std::uint16_t kCp437[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

const std::uint16_t kCp850[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
    0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// 0 where the code page has no character.
const std::uint16_t kCp1252[128] = {
    0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152,
    0x0000, 0x017D, 0x0000, 0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122,
    0x0161, 0x203A, 0x0153, 0x0000, 0x017E, 0x0178, 0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, 0x00B0, 0x00B1, 0x00B2, 0x00B3,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0,
    0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD,
    0x00CE, 0x00CF, 0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA,
    0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF, 0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4,
    0x00F5, 0x00F6, 0x00F7, 0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};

// The language-driver bytes are those that both GDAL and dbfread decode as
// the code page, except cp1257, whose byte dbfread does not know.  GDAL
// reads 0x57 as ISO-8859-1 and dbfread as cp1252, which agrees with it on
// every printable character.  ISO-8859-15 has no byte that readers know:
// its .cpg alone names it.
const CodePage kPages[] = {
    {"cp437", "437", 0x01, kCp437, false, nullptr, false},
    {"cp850", "850", 0x02, kCp850, false, nullptr, false},
    {"cp1252", "1252", 0x03, kCp1252, false, nullptr, false},
    {"iso-8859-1", "ISO-8859-1", 0x57, nullptr, false, nullptr, false},
    {"utf-8", "UTF-8", 0x00, nullptr, true, nullptr, false},
    {"cp1250", "1250", 0xC8, kCp1250, false, nullptr, false},
    {"cp1251", "1251", 0xC9, kCp1251, false, nullptr, false},
    {"cp1253", "1253", 0xCB, kCp1253, false, nullptr, false},
    {"cp1254", "1254", 0xCA, kCp1254, false, nullptr, false},
    {"cp1257", "1257", 0xCC, kCp1257, false, nullptr, false},
    {"cp852", "852", 0x64, kCp852, false, nullptr, false},
    {"cp866", "866", 0x65, kCp866, false, nullptr, false},
    {"cp865", "865", 0x66, kCp865, false, nullptr, false},
    {"iso-8859-15", "ISO-8859-15", 0x00, kIso8859_15, false, nullptr, false},
    // The East Asian bytes are those Python's dbf module writes and GDAL,
    // dbfread and the dbf module read as these pages (as they read 0x7B,
    // 0x7A, 0x79 and 0x78 too); the .cpg names them as GDAL writes them.
    {"cp932", "CP932", 0x13, nullptr, false, &kCp932Bytes, false},
    {"cp936", "CP936", 0x4D, nullptr, false, &kCp936Bytes, false},
    {"cp949", "CP949", 0x4E, nullptr, false, &kCp949Bytes, false},
    {"cp950", "CP950", 0x4F, nullptr, false, &kCp950Bytes, false},
    {"gb18030", "GB18030", 0x00, nullptr, false, &kGb18030Bytes, true},
};

struct Alias {
    const char* alias;  // folded (see Folded)
    const char* name;
};
// Beside these, NNN and ibmNNN for the DOS pages, NNNN and windows-NNNN
// for the Windows ones (and NNN and windows-NNN for the East Asian ones), found by FindCodePage without a
// table entry each. The ISO pages also go by the bare numbers that GDAL reads in a .cpg
// ("88591", "885915").
const Alias kAliases[] = {{"latin1", "iso-8859-1"},  {"88591", "iso-8859-1"}, {"latin9", "iso-8859-15"},
                          {"885915", "iso-8859-15"}, {"utf8", "utf-8"},       {"shiftjis", "cp932"},
                          {"sjis", "cp932"},         {"ms932", "cp932"},      {"windows31j", "cp932"},
                          {"gbk", "cp936"},          {"ms936", "cp936"},      {"uhc", "cp949"},
                          {"ms949", "cp949"},        {"big5", "cp950"},       {"ms950", "cp950"}};

// A name in lower case without the hyphens, underscores and blanks that
// its spellings differ in: "ISO-8859-15", "iso8859_15" and "ISO885915" are
// all "iso885915", as GDAL and iconv take them in a .cpg.
std::string Folded(std::string_view name) {
    std::string folded;
    for (char c : name) {
        if (c == '-' || c == '_' || c == ' ') continue;
        folded.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return folded;
}

}  // namespace

std::size_t DecodeUtf8(std::string_view text, std::size_t at, std::uint32_t& code) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    std::size_t length = 0;
    std::uint32_t minimum = 0;
    if (first < 0x80) {
        code = first;
        return 1;
    } else if (first >= 0xC2 && first <= 0xDF) {
        length = 2, code = first & 0x1Fu, minimum = 0x80;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3, code = first & 0x0Fu, minimum = 0x800;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4, code = first & 0x07u, minimum = 0x10000;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0u) != 0x80u) return 0;
        code = (code << 6) | (byte(at + i) & 0x3Fu);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

namespace {

// The byte for code in a one-byte page, or -1.
int ByteFor(const CodePage& page, std::uint32_t code) {
    if (code < 0x80) return static_cast<int>(code);
    if (page.upper_half == nullptr) return code <= 0xFF ? static_cast<int>(code) : -1;
    for (int i = 0; i < 128; ++i) {
        if (page.upper_half[i] == code) return 0x80 + i;
    }
    return -1;
}

// "1250" and "windows1250" for cp1250, "852" and "ibm852" for cp852,
// "932" and "windows932" for cp932 (name folded).
bool IsNumberedName(const std::string& name, const CodePage& page) {
    const std::string_view page_name(page.name);
    if (page_name.substr(0, 2) != "cp") return false;
    const std::string_view digits = page_name.substr(2);
    const std::string_view prefix = digits.size() == 4 || digits[0] == '9' ? "windows" : "ibm";
    std::string_view rest(name);
    if (rest.substr(0, prefix.size()) == prefix) rest.remove_prefix(prefix.size());
    return rest == digits;
}

std::string CodePointText(std::uint32_t code) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code));
    return text;
}

std::string QuotedText(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

const char* const kCodePageList =
    "cp1252, cp850, cp437, iso-8859-1, utf-8, cp1250, cp1251, cp1253, cp1254, cp1257, cp852, cp866, cp865, "
    "iso-8859-15, cp932, cp936, cp949 or cp950";
const char* const kInputCodePageList =
    "cp1252, cp850, cp437, iso-8859-1, utf-8, cp1250, cp1251, cp1253, cp1254, cp1257, cp852, cp866, cp865, "
    "iso-8859-15, cp932, cp936, cp949, cp950 or gb18030";

const CodePage* FindCodePage(std::string_view name) {
    std::string folded = Folded(name);
    for (const Alias& alias : kAliases) {
        if (folded == alias.alias) folded = Folded(alias.name);
    }
    for (const CodePage& page : kPages) {
        if (folded == Folded(page.name) || IsNumberedName(folded, page)) return &page;
    }
    return nullptr;
}

bool ConvertFromUtf8(const CodePage& page, std::string_view text, std::string& out, std::string& problem,
                     Substitution* substitution) {
    for (std::size_t at = 0; at < text.size();) {
        std::uint32_t code = 0;
        const std::size_t length = DecodeUtf8(text, at, code);
        if (length == 0) {
            char byte[8];
            std::snprintf(byte, sizeof byte, "0x%02X",
                          static_cast<unsigned>(static_cast<unsigned char>(text[at])));
            problem = "byte " + std::to_string(at + 1) + " (" + byte +
                      ") is not UTF-8 text; --encoding reads UTF-8 (give --input-encoding for an input in "
                      "another code page)";
            return false;
        }
        char bytes[2];
        const std::size_t written =
            page.multibyte != nullptr ? EncodeMultiByte(*page.multibyte, code, bytes) : 0;
        if (page.utf8) {
            out.append(text.substr(at, length));
        } else if (written != 0) {
            out.append(bytes, written);
        } else {
            const int converted = page.multibyte != nullptr ? -1 : ByteFor(page, code);
            if (converted < 0 && substitution != nullptr && substitution->with != 0) {
                if (substitution->count++ == 0)
                    substitution->first =
                        QuotedText(text.substr(at, length)) + " (" + CodePointText(code) + ")";
                out.push_back(substitution->with);
            } else if (converted < 0) {
                problem = "the character " + QuotedText(text.substr(at, length)) + " (" +
                          CodePointText(code) + ") is not in code page " + page.name;
                if (substitution != nullptr)
                    problem += "; give --substitute CHAR to write such a character as CHAR";
                return false;
            } else {
                out.push_back(static_cast<char>(converted));
            }
        }
        at += length;
    }
    return true;
}

std::size_t WholeCharacterCut(const CodePage* page, std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text.size();
    if (page == nullptr || page->utf8) return WholeCharacterPrefix(text, limit);
    if (page->multibyte != nullptr) return MultiByteCutLength(*page->multibyte, text, limit);
    return limit;
}

std::size_t WholeCharacterPrefix(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text.size();
    std::size_t end = limit;
    // Back over continuation bytes to the start of the character that the
    // limit cuts.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u) --end;
    return end;
}

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0u) == 0x80u; }

// The length of the UTF-8 character that starts with byte, or 0 when no
// character starts with it.
std::size_t CharacterLength(unsigned char byte) {
    if (byte >= 0xC2 && byte <= 0xDF) return 2;
    if (byte >= 0xE0 && byte <= 0xEF) return 3;
    if (byte >= 0xF0 && byte <= 0xF4) return 4;
    return 0;
}

}  // namespace

std::size_t Utf8CutLength(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text.size();
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    if (!IsContinuation(byte(limit))) return limit;
    std::size_t start = limit;
    while (start > 0 && limit - start < 3 && IsContinuation(byte(start))) --start;
    const std::size_t length = CharacterLength(byte(start));
    if (length == 0 || start + length <= limit || start + length > text.size()) return limit;
    for (std::size_t i = start + 1; i < start + length; ++i) {
        if (!IsContinuation(byte(i))) return limit;
    }
    return start;
}

}  // namespace dbfmt_cli
