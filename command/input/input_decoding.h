// --input-encoding: the input decoded from its code page to UTF-8 before
// it is read as CSV, so that names, values, --encoding and the UTF-8 rules
// work alike for every input.  The code pages are those --encoding takes,
// decoded through their tables, byte by byte.
#ifndef DBFMT_COMMAND_INPUT_INPUT_DECODING_H
#define DBFMT_COMMAND_INPUT_INPUT_DECODING_H

#include <string>
#include <string_view>

#include "common/input_text.h"
#include "common/options.h"
#include "common/problems.h"
#include "encodings/code_pages.h"
#include "input/csv/csv_reader.h"

namespace dbfmt_cli {

// page null: the input stays as it is.  UTF-8: the input is checked.  On a
// byte that is no character of the page, adds a problem with its line and
// column and returns false; so too, for a one-byte page, when the input
// starts with the UTF-8 byte-order mark.
bool DecodeInput(InputText& input, const CodePage* page, const CsvDialect& dialect, Problems& problems);

// A text that starts with the UTF-16 byte-order mark (FF FE little-endian,
// FE FF big-endian) is decoded to UTF-8, the mark left out; false, with a
// problem, where a code unit pairs with none (a lone surrogate) or the
// text ends inside one.  Any other text stays as it is.
bool DecodeUtf16(InputText& input, Problems& problems);
bool StartsWithUtf16Mark(std::string_view text);

// text in the page, in UTF-8 (page null or UTF-8: text itself).
std::string DecodeToUtf8(const CodePage* page, const std::string& text);

// Whether text holds a byte above 0x7F, eight bytes a step.
bool HoldsHighByte(std::string_view text);
// Where the first byte above 0x7F is; text.size() when there is none.
std::size_t FirstHighByte(std::string_view text);

// Decodes texts one at a time from a code page to UTF-8, through the
// page's table made once: for the cells of a dBASE table, each in a code
// page of its own.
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
