// Names near a mistyped one, for the refusals that suggest what was meant:
// an unknown option, a column the header does not have.
#ifndef DBFMT_COMMAND_COMMON_NEAREST_NAMES_H
#define DBFMT_COMMAND_COMMON_NEAREST_NAMES_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dbfmt_cli {

// The fewest insertions, deletions, replacements and swaps of two
// neighbouring characters that turn a into b, ASCII letters compared in
// either case: "--dfb" is one from "--dbf", "qty" none from "QTY".
std::size_t EditDistance(std::string_view a, std::string_view b);

// Whether name is near enough to given to be what was meant: one edit in
// a short word, up to three in a long one.
bool NearEnough(std::string_view given, std::string_view name);

// names without repeats, the nearest to given first (in their own order
// among names as near).
std::vector<std::string> NearestFirst(std::string_view given, const std::vector<std::string>& names);

// NearestFirst as a list for a message, "QTY, NAME and PRICE", cut after
// about limit characters with "and N more".
std::string NearestList(std::string_view given, const std::vector<std::string>& names,
                        std::size_t limit = 200);

}  // namespace dbfmt_cli

#endif
