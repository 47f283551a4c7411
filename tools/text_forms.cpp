#include "text_forms.h"

#include <algorithm>
#include <cstddef>

namespace dbfmt_cli {

namespace {

// Enough of a first line to tell UTF-16 by its NUL bytes.
constexpr std::size_t kFirstLineLooked = 512;

}  // namespace

bool LooksLikeUtf16(std::string_view text) {
    if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF") return true;
    const std::string_view line = text.substr(0, std::min(text.find('\n'), kFirstLineLooked));
    std::size_t nuls[2] = {0, 0};
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\0') ++nuls[i % 2];
    }
    // A NUL here and there is a broken file, not UTF-16: in UTF-16 of ASCII
    // every other byte is one, all at even places or all at odd ones.
    const std::size_t half = line.size() / 2;
    return half > 0 && ((nuls[0] >= half && nuls[1] == 0) || (nuls[1] >= half && nuls[0] == 0));
}

namespace {

// The length of the well-formed UTF-8 character at text[at] (no overlong
// forms, no surrogates, nothing beyond U+10FFFF), or 0.
std::size_t Utf8CharacterLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
    }
    return length;
}

}  // namespace

TextBytes ClassifyText(std::string_view text) {
    TextBytes found = TextBytes::kAscii;
    for (std::size_t at = 0; at < text.size();) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
            continue;
        }
        const std::size_t length = Utf8CharacterLength(text, at);
        if (length == 0) return TextBytes::kOther;
        found = TextBytes::kUtf8;
        at += length;
    }
    return found;
}

}  // namespace dbfmt_cli
