// How many columns a UTF-8 text takes on screen, as terminals and text
// editors with a monospaced font show it: East Asian wide characters take
// two, combining marks and format characters none, every other character
// one.  The widths are those of the Unicode version the table was made from
// (display_width_table.cpp).
#ifndef DBFMT_COMMAND_ENCODINGS_DISPLAY_WIDTH_H
#define DBFMT_COMMAND_ENCODINGS_DISPLAY_WIDTH_H

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dbfmt_cli {

// 0, 1 or 2.
int CharacterWidth(std::uint32_t code);

// The columns of text; a byte that is no UTF-8 counts one.
std::size_t DisplayWidth(std::string_view text);

}  // namespace dbfmt_cli

#endif
