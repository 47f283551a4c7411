// Text in a code page decoded to UTF-8: whole inputs (input/), a dBASE
// table's cells one at a time, and names for messages.
#ifndef DBFMT_COMMAND_ENCODINGS_TEXT_DECODING_H
#define DBFMT_COMMAND_ENCODINGS_TEXT_DECODING_H

#include <cstdint>
#include <string>
#include <string_view>

#include "encodings/code_pages.h"

namespace dbfmt_cli {

// text in the page, in UTF-8 (page null or UTF-8: text itself).
std::string DecodeToUtf8(const CodePage* page, const std::string& text);

// Whether text holds a byte above 0x7F, eight bytes a step.
bool HoldsHighByte(std::string_view text);
// Where the first byte above 0x7F is; text.size() when there is none.
std::size_t FirstHighByte(std::string_view text);
// The offset of the first byte from at on that starts no well-formed
// UTF-8 character, or text.size().
std::size_t FirstBadUtf8(std::string_view text, std::size_t at);
// Appends the UTF-8 form of the character code to out.
void AppendUtf8(std::uint32_t code, std::string& out);

// Decodes texts one at a time from a code page to UTF-8, through the
// page's table made once: for the cells of a dBASE table, each in a code
// page of its own, and for a whole input under --input-encoding.
class TextDecoder {
public:
    // page UTF-8: texts are checked, not changed.
    explicit TextDecoder(const CodePage& page);
    // text in UTF-8: text itself where it needs no change (ASCII, or
    // UTF-8 under UTF-8), else decoded into buffer.  False where a byte is
    // no character of the page (or no UTF-8), with its offset in bad_at.
    bool Decode(std::string_view text, std::string& buffer, std::string_view& decoded,
                std::size_t& bad_at) const;

private:
    const CodePage& page_;
    char bytes_[256][3];
    unsigned char lengths_[256];  // 0: no character of the page
};

}  // namespace dbfmt_cli

#endif
