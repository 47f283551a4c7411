// Text as the command prints it: every message, warning and note, the
// plan and the closing line.  Names, values and bytes of the input reach
// them as they are; printed raw, an escape sequence in a field name could
// retitle the terminal, move its cursor or hide the rest of a message.
#ifndef DBFMT_COMMAND_COMMON_SHOWN_TEXT_H
#define DBFMT_COMMAND_COMMON_SHOWN_TEXT_H

#include <cstddef>
#include <string>
#include <string_view>

namespace dbfmt_cli {

// text with each byte that acts on a terminal or is no UTF-8 text written
// \xHH (two capital hex digits): the C0 controls, the tab among them,
// DEL, the two bytes of each C1 control (U+0080 to U+009F) and each byte
// of no UTF-8 character; and each backslash written \\, so that \xHH
// always means a byte.  These are the escapes of the shell's $'...'
// quotes, which ShellQuoted relies on (problems.h).
std::string ShownText(std::string_view text);
// Whether ShownText writes a byte of text as \xHH.
bool HasShownEscapes(std::string_view text);
// The terminal columns that ShownText(text) takes, one per character.
std::size_t ShownColumns(std::string_view text);

}  // namespace dbfmt_cli

#endif
