// --input-encoding: the input decoded from its code page to UTF-8 before
// it is read as CSV, so that names, values, --encoding and the UTF-8 rules
// work alike for every input.  The code pages are those --encoding takes,
// decoded through their tables, byte by byte, a step at a time into a
// temporary file of no name that is mapped in the input's place (into
// memory where no such file can be made).  UTF-16 is decoded into memory.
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

// FirstHighByte and FirstBadUtf8 of the whole input (or of its bytes from
// offset from on), a step at a time, each step's memory given back once
// passed (InputBytes::ReleaseBefore).  Returns the offset of the byte
// found, or the text's size.
std::size_t FirstHighByteIn(const InputBytes& text, std::size_t from = 0);
std::size_t FirstBadUtf8In(const InputBytes& text, std::size_t at);
// Whether the text holds a NUL byte, looked for the same way.
bool HoldsNulIn(const InputBytes& text);

}  // namespace dbfmt_cli

#endif
