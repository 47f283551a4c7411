#include "common/shown_text.h"

namespace dbfmt_cli {

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0u) == 0x80u; }

// The length of the UTF-8 character at text[at], or 0 where the bytes
// there are none (an overlong form, a surrogate, beyond U+10FFFF, cut
// off).  An ASCII byte is 1.
std::size_t CharacterLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80u) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80u, high = 0xBFu;  // the range of the second byte
    if (lead >= 0xC2u && lead <= 0xDFu) {
        length = 2;
    } else if (lead >= 0xE0u && lead <= 0xEFu) {
        length = 3;
        if (lead == 0xE0u) low = 0xA0u;
        if (lead == 0xEDu) high = 0x9Fu;
    } else if (lead >= 0xF0u && lead <= 0xF4u) {
        length = 4;
        if (lead == 0xF0u) low = 0x90u;
        if (lead == 0xF4u) high = 0x8Fu;
    } else {
        return 0;
    }
    if (at + length > text.size() || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (!IsContinuation(byte(i))) return 0;
    }
    return length;
}

// Whether the character of length bytes at text[at] is written as \xHH
// escapes: a control of C0 or C1, DEL, or no character at all (length 0).
bool Escaped(std::string_view text, std::size_t at, std::size_t length) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (length == 0) return true;
    if (length == 1) return lead < 0x20u || lead == 0x7Fu;
    return length == 2 && lead == 0xC2u && static_cast<unsigned char>(text[at + 1]) < 0xA0u;
}

void AppendEscape(unsigned char byte, std::string& shown) {
    static const char kDigits[] = "0123456789ABCDEF";
    shown += "\\x";
    shown += kDigits[byte >> 4];
    shown += kDigits[byte & 0x0Fu];
}

}  // namespace

std::string ShownText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = CharacterLength(text, at);
        const std::size_t taken = length == 0 ? 1 : length;
        if (Escaped(text, at, length)) {
            for (std::size_t i = 0; i < taken; ++i)
                AppendEscape(static_cast<unsigned char>(text[at + i]), shown);
        } else if (text[at] == '\\') {
            shown += "\\\\";
        } else {
            shown.append(text, at, taken);
        }
        at += taken;
    }
    return shown;
}

bool HasShownEscapes(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = CharacterLength(text, at);
        if (Escaped(text, at, length)) return true;
        at += length;
    }
    return false;
}

std::size_t ShownColumns(std::string_view text) {
    std::size_t columns = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = CharacterLength(text, at);
        const std::size_t taken = length == 0 ? 1 : length;
        columns += Escaped(text, at, length) ? 4 * taken : text[at] == '\\' ? 2 : 1;
        at += taken;
    }
    return columns;
}

}  // namespace dbfmt_cli
