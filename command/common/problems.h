// The refusals of a conversion, each naming the input, line, column and
// field, and how the building of the table ended.
#ifndef DBFMT_COMMAND_COMMON_PROBLEMS_H
#define DBFMT_COMMAND_COMMON_PROBLEMS_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/fields.h"
#include "common/input_text.h"

namespace dbfmt_cli {

// The messages of a failed conversion.  After kMaxErrors the check stops.
struct Problems {
    static constexpr std::size_t kMaxErrors = 10;
    std::vector<std::string> messages;
    bool stopped_early = false;

    bool Full() const { return messages.size() >= kMaxErrors; }
    void Add(std::string message);
};

enum class BuildResult { kOk, kBadInput, kNoMemory };

std::string Quoted(std::string_view text);
// A value or name as a message quotes it: whole up to limit bytes, else
// its first whole characters within them and "...", so that a line of a
// message stays short whatever the input holds.
constexpr std::size_t kShownValueMax = 60;
constexpr std::size_t kShownNameMax = 64;
std::string Excerpt(std::string_view text, std::size_t limit = kShownValueMax);
// text as one word of a shell command, for a message to copy once
// ShownText (shown_text.h) has printed it: in single quotes (each of its
// own as '"'"') where it holds a character the shell reads; in $'...'
// quotes where it holds a backslash or a byte that ShownText writes as
// \xHH, whose escapes (\xHH, \\) are those of $'...', so that the word
// carries the text's very bytes.  ShellQuoted quotes it always.
std::string ShellWord(std::string_view text);

// A byte as messages show it: "0xE9".
std::string HexByte(unsigned char byte);
std::string ShellQuoted(std::string_view text);

// "parts.csv, line 12, column 3 (QTY:N): " and its shorter forms; for a
// dBASE input "old.dbf, record 12, field 3 (QTY:N): ", records and fields
// counted from 1, and without a record where line is 0 (the header).
std::string Where(const InputText& input, long line, std::size_t column = 0,
                  const FieldSpec* field = nullptr);

// What a row of the input is called in warnings: "line", or "record" for
// a dBASE input.
inline const char* RowWord(const InputText& input) {
    return input.kind == InputKind::kDbase ? "record" : "line";
}

}  // namespace dbfmt_cli

#endif
