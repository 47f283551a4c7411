#include "encodings/wide_characters.h"

#include <cstdint>

namespace dbfmt_cli {

void WideCharacters::Take(std::string_view text) {
    for (std::size_t at = 0; at < text.size() && !too_many_;) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
            continue;
        }
        std::uint32_t code = 0;
        const std::size_t length = DecodeUtf8(text, at, code);
        if (length == 0) {
            ++at;
            continue;
        }
        characters_.emplace(text.substr(at, length));
        too_many_ = characters_.size() > kMost;
        at += length;
    }
}

void WideCharacters::Take(const WideCharacters& other) {
    for (const std::string& character : other.characters_) {
        if (too_many_) return;
        characters_.insert(character);
        too_many_ = characters_.size() > kMost;
    }
    too_many_ = too_many_ || other.too_many_;
}

bool WideCharacters::HeldBy(const CodePage& page) const {
    if (page.utf8) return true;
    if (too_many_ || (page.multibyte == nullptr && characters_.size() > kOneBytePageMost)) return false;
    std::string converted, problem;
    for (const std::string& character : characters_) {
        if (!ConvertFromUtf8(page, character, converted, problem)) return false;
    }
    return true;
}

}  // namespace dbfmt_cli
