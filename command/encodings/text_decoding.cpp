#include "encodings/text_decoding.h"

#include <cstring>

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

}  // namespace

std::size_t FirstBadUtf8(std::string_view text, std::size_t at) {
    for (; at < text.size(); at = NextHighByte(text, at)) {
        std::uint32_t code = 0;
        const std::size_t length = DecodeUtf8(text, at, code);
        if (length == 0) return at;
        at += length;
    }
    return text.size();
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

}  // namespace dbfmt_cli
