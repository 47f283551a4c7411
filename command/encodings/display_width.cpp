/*
 * Measures text in screen columns by decoding it character by character and looking up each code
 * point above the plain one-column range in sorted range tables.
 */
#include "encodings/display_width.h"

#include <algorithm>
#include <iterator>

#include "encodings/code_pages.h"
#include "encodings/display_width_table.h"

namespace dbfmt_cli {

namespace {

// The ranges must be sorted by first and must not overlap, with last inclusive: the search finds
// the first range starting after code, so only the one before it can hold code.
template <std::size_t N>
bool InRanges(const CodeRange (&ranges)[N], std::uint32_t code) {
    const CodeRange* after =
        std::upper_bound(std::begin(ranges), std::end(ranges), code,
                         [](std::uint32_t value, const CodeRange& range) { return value < range.first; });
    return after != std::begin(ranges) && code <= std::prev(after)->last;
}

}  // namespace

int CharacterWidth(std::uint32_t code) {
    if (code < 0x300) return 1;  // before the first combining mark (the soft hyphen shows)
    // Tested before the wide ranges, so a code in both tables takes no column.
    if (InRanges(kZeroWidthRanges, code)) return 0;
    return InRanges(kWideRanges, code) ? 2 : 1;
}

std::size_t DisplayWidth(std::string_view text) {
    std::size_t width = 0;
    for (std::size_t at = 0; at < text.size();) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++width, ++at;
            continue;
        }
        std::uint32_t code = 0;
        const std::size_t length = DecodeUtf8(text, at, code);
        width += length == 0 ? 1 : static_cast<std::size_t>(CharacterWidth(code));
        // Without the step of one, a malformed byte would keep the loop here forever.
        at += length == 0 ? 1 : length;
    }
    return width;
}

}  // namespace dbfmt_cli
