#include "input/input_decoding.h"

#include <cstring>

#include "input/csv/csv_reader.h"

namespace dbfmt_cli {

namespace {

// The first byte at or after from that is not ASCII, eight bytes a step.
std::size_t NextHighByte(std::string_view text, std::size_t from) {
    constexpr std::uint64_t kHighs = 0x8080808080808080u;
    std::size_t at = from;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + at, 8);
        if (word & kHighs) break;
    }
    while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80) ++at;
    return at;
}

// The line and column of the byte at offset, as messages count them: the
// line of the file, and the cell of the row that holds it (0 above the
// header, in the lines --skip-lines passes over).
void Locate(const std::string& text, std::size_t offset, const CsvDialect& dialect, long& line,
            std::size_t& column) {
    line = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++line;
    }
    column = 0;
    CsvReader reader(text, dialect);
    Row row;
    while (reader.offset() <= offset && reader.Next(row) == RowSource::Status::kRow) {
        if (reader.offset() <= offset) continue;
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (row.cell_endable(i) && row.cell(i).data() <= text.data() + offset) column = i + 1;
        }
        return;
    }
}

void Refuse(const InputText& input, std::size_t offset, const CsvDialect& dialect, const std::string& what,
            Problems& problems) {
    long line = 0;
    std::size_t column = 0;
    Locate(input.text, offset, dialect, line, column);
    problems.Add(Where(input, line, column) + "byte " +
                 HexByte(static_cast<unsigned char>(input.text[offset])) + " " + what);
}

// The offset of the first byte from at on that starts no well-formed
// UTF-8 character, or text.size().
std::size_t FirstBadUtf8(std::string_view text, std::size_t at) {
    for (; at < text.size(); at = NextHighByte(text, at)) {
        std::uint32_t code = 0;
        const std::size_t length = DecodeUtf8(text, at, code);
        if (length == 0) return at;
        at += length;
    }
    return text.size();
}

// Every character from the first byte above 0x7F, at first_high, on.
bool CheckUtf8(const InputText& input, std::size_t first_high, const CsvDialect& dialect,
               Problems& problems) {
    const std::size_t bad = FirstBadUtf8(input.text, first_high);
    if (bad == input.text.size()) return true;
    Refuse(
        input, bad, dialect,
        "is not UTF-8 text; give --input-encoding with the code page the input is written in, such as cp1252",
        problems);
    return false;
}

// Each byte's UTF-8 form, from the page's table of characters.
struct ByteForms {
    char bytes[256][3];
    unsigned char length[256];
};

void MakeForms(const CodePage& page, ByteForms& forms) {
    for (unsigned byte = 0; byte < 256; ++byte) {
        const std::uint32_t code =
            byte < 0x80 || page.upper_half == nullptr ? byte : page.upper_half[byte - 0x80];
        char* out = forms.bytes[byte];
        if (code == 0 && byte != 0) {
            forms.length[byte] = 0;  // no character in this page
        } else if (code < 0x80) {
            out[0] = static_cast<char>(code), forms.length[byte] = 1;
        } else if (code < 0x800) {
            out[0] = static_cast<char>(0xC0 | (code >> 6));
            out[1] = static_cast<char>(0x80 | (code & 0x3F)), forms.length[byte] = 2;
        } else {
            out[0] = static_cast<char>(0xE0 | (code >> 12));
            out[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out[2] = static_cast<char>(0x80 | (code & 0x3F)), forms.length[byte] = 3;
        }
    }
}

void AppendUtf8(std::uint32_t code, std::string& out) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// Decodes text of an East Asian page from at (the bytes before it are
// ASCII, in out already), appending UTF-8 to out.  A trail byte may be
// ASCII, so the walk goes character by character from the first high byte
// on.  False at bytes that are no character of the page, with their offset
// in bad_at.
bool DecodeMultiByteText(const MultiBytePage& page, std::string_view text, std::size_t at, std::string& out,
                         std::size_t& bad_at) {
    while (at < text.size()) {
        const std::size_t next = NextHighByte(text, at);
        out.append(text.data() + at, next - at);
        if (next == text.size()) break;
        std::uint32_t code = 0;
        const std::size_t length = DecodeMultiByte(page, text, next, code);
        if (length == 0) {
            bad_at = next;
            return false;
        }
        AppendUtf8(code, out);
        at = next + length;
    }
    return true;
}

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

// A one-byte page would make the UTF-8 mark three characters of the first
// name (cp1252's "\u00EF\u00BB\u00BF"): the file says it is UTF-8.
bool StartsWithUtf8Mark(const InputText& input, const CodePage& page, Problems& problems) {
    if (input.text.compare(0, 3, kUtf8Mark) != 0) return false;
    problems.Add(Where(input, 1) +
                 "the input starts with the UTF-8 byte-order mark (bytes EF BB BF), which code page " +
                 page.name + " would read as the characters " + Quoted(DecodeToUtf8(&page, kUtf8Mark)) +
                 "; the input is UTF-8: give --input-encoding utf-8");
    return true;
}

}  // namespace

bool StartsWithUtf16Mark(std::string_view text) {
    return text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF";
}

bool DecodeUtf16(InputText& input, Problems& problems) {
    const std::string& text = input.text;
    if (!StartsWithUtf16Mark(text)) return true;
    const bool little = text[0] == '\xFF';
    const auto unit = [&](std::size_t at) {
        const auto first = static_cast<unsigned char>(text[at]);
        const auto second = static_cast<unsigned char>(text[at + 1]);
        return static_cast<std::uint32_t>(little ? first | second << 8 : first << 8 | second);
    };
    std::string decoded;
    decoded.reserve(text.size() / 2);
    long line = 1;
    for (std::size_t at = 2; at < text.size(); at += 2) {
        const char* what = nullptr;
        std::uint32_t code = 0;
        if (at + 1 >= text.size()) {
            what = "the input ends inside a UTF-16 code unit (an odd count of bytes)";
        } else {
            code = unit(at);
            if (code >= 0xD800 && code < 0xDC00 && at + 3 < text.size() && unit(at + 2) >= 0xDC00 &&
                unit(at + 2) < 0xE000) {
                code = 0x10000 + ((code - 0xD800) << 10) + (unit(at + 2) - 0xDC00);
                at += 2;
            } else if (code >= 0xD800 && code < 0xE000) {
                what = "a UTF-16 surrogate without its pair, no character";
            }
        }
        if (what != nullptr) {
            problems.Add(Where(input, line) +
                         "the input starts with the UTF-16 byte-order mark, but at byte " +
                         std::to_string(at) + " there is " + what +
                         "; is it UTF-16? (give --input-encoding with its code page)");
            return false;
        }
        if (code == '\n') ++line;
        AppendUtf8(code, decoded);
    }
    input.text.swap(decoded);
    input.holds_nul = std::memchr(input.text.data(), '\0', input.text.size()) != nullptr;
    return true;
}

bool HoldsHighByte(std::string_view text) { return FirstHighByte(text) != text.size(); }

std::size_t FirstHighByte(std::string_view text) { return NextHighByte(text, 0); }

TextDecoder::TextDecoder(const CodePage& page) : page_(page) {
    if (page.multibyte != nullptr) return;  // decoded character by character
    ByteForms forms;
    MakeForms(page, forms);
    std::memcpy(bytes_, forms.bytes, sizeof bytes_);
    std::memcpy(lengths_, forms.length, sizeof lengths_);
}

bool TextDecoder::Decode(std::string_view text, std::string& buffer, std::string_view& decoded,
                         std::size_t& bad_at) const {
    std::size_t at = NextHighByte(text, 0);
    decoded = text;
    if (at == text.size()) return true;
    if (page_.utf8) {
        bad_at = FirstBadUtf8(text, at);
        return bad_at == text.size();
    }
    buffer.assign(text.data(), at);
    if (page_.multibyte != nullptr) {
        if (!DecodeMultiByteText(*page_.multibyte, text, at, buffer, bad_at)) return false;
        decoded = buffer;
        return true;
    }
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (lengths_[byte] == 0) {
            bad_at = at;
            return false;
        }
        buffer.append(bytes_[byte], lengths_[byte]);
        const std::size_t next = NextHighByte(text, at + 1);
        buffer.append(text.data() + at + 1, next - at - 1);
        at = next;
    }
    decoded = buffer;
    return true;
}

std::string DecodeToUtf8(const CodePage* page, const std::string& text) {
    if (page == nullptr || page->utf8) return text;
    if (page->multibyte != nullptr) {
        // A name cut inside a character shows the bytes that begin it as '?'.
        std::string decoded;
        for (std::size_t at = 0, bad_at = 0;
             !DecodeMultiByteText(*page->multibyte, text, at, decoded, bad_at); at = bad_at + 1)
            decoded.push_back('?');
        return decoded;
    }
    ByteForms forms;
    MakeForms(*page, forms);
    std::string decoded;
    for (char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        decoded.append(forms.bytes[byte], forms.length[byte]);
    }
    return decoded;
}

bool DecodeInput(InputText& input, const CodePage* page, const CsvDialect& dialect, Problems& problems) {
    // Without --input-encoding the input is UTF-8 as well: a byte that is
    // not would reach files that say UTF-8.
    std::size_t at = NextHighByte(input.text, 0);
    input.ascii = at == input.text.size();
    if (page == nullptr || page->utf8) return input.ascii || CheckUtf8(input, at, dialect, problems);
    if (input.ascii) return true;  // ASCII reads the same in every page
    if (StartsWithUtf8Mark(input, *page, problems)) return false;
    ByteForms forms;
    MakeForms(*page, forms);
    std::string decoded;
    decoded.reserve(input.text.size() + input.text.size() / 8);
    decoded.append(input.text, 0, at);
    if (page->multibyte != nullptr) {
        std::size_t bad_at = 0;
        if (!DecodeMultiByteText(*page->multibyte, input.text, at, decoded, bad_at)) {
            Refuse(input, bad_at, dialect,
                   std::string("begins no character of code page ") + page->name +
                       "; is the input in another code page? (--input-encoding)",
                   problems);
            return false;
        }
        input.text.swap(decoded);
        input.holds_nul = std::memchr(input.text.data(), '\0', input.text.size()) != nullptr;
        return true;
    }
    while (at < input.text.size()) {
        const unsigned char byte = static_cast<unsigned char>(input.text[at]);
        if (forms.length[byte] == 0) {
            Refuse(input, at, dialect,
                   std::string("is no character of code page ") + page->name +
                       "; is the input in another code page? (--input-encoding)",
                   problems);
            return false;
        }
        decoded.append(forms.bytes[byte], forms.length[byte]);
        const std::size_t next = NextHighByte(input.text, at + 1);
        decoded.append(input.text, at + 1, next - at - 1);
        at = next;
    }
    input.text.swap(decoded);
    input.holds_nul = std::memchr(input.text.data(), '\0', input.text.size()) != nullptr;
    return true;
}

}  // namespace dbfmt_cli
