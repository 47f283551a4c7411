// The lines the warnings are printed as: a kind of warning about many
// fields summed up in one line, and no line much longer than
// kMessageLineMax characters.
#ifndef DBFMT_COMMAND_COMMON_WARNING_LINES_H
#define DBFMT_COMMAND_COMMON_WARNING_LINES_H

#include <cstddef>
#include <string>
#include <vector>

#include "common/table_notes.h"

namespace dbfmt_cli {

// The longest a message line grows where it lists names or cases: the
// rest is summed up, naming --plan, which prints every field's.
constexpr std::size_t kMessageLineMax = 400;
// What the command prints before a warning's text.
constexpr const char* kWarningPrefix = "dbfmt: warning: ";
// From this many warnings of one kind on, they are printed as one line.
constexpr std::size_t kSummedFrom = 3;

// Each warning's text, in order, but those of a kind that kSummedFrom or
// more fields share: one line in the place of the first of them, "51
// values in 21 fields have ... (the first: field a (...); field b (...);
// ...); --plan tells each field's; give ...".
std::vector<std::string> WarningLines(const std::vector<Warning>& warnings);

// "a, b, c" of items, joined by separator, and where the line would pass
// budget characters: "a, b, and 12 more" + more.
std::string CappedList(const std::vector<std::string>& items, std::size_t budget,
                       const std::string& separator, const std::string& more);

}  // namespace dbfmt_cli

#endif
