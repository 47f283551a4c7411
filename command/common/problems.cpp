/*
 * Makes the parts that refusals are put together from (the place, a shortened value, a word quoted
 * for the shell) and keeps the bounded list of finished messages.
 */
#include "common/problems.h"

#include <cstdio>

#include "common/shown_text.h"
#include "encodings/code_pages.h"

namespace dbfmt_cli {

void Problems::Add(std::string message) {
    if (Full()) {
        // Set only when a message is really dropped: exactly ten problems leave it false, the
        // eleventh sets it.
        stopped_early = true;
        return;
    }
    messages.push_back(std::move(message));
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string Excerpt(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return std::string(text);
    // The cut falls between characters, and the dots come on top of limit.
    return std::string(text.substr(0, WholeCharacterPrefix(text, limit))) + "...";
}

std::string ShellQuoted(std::string_view text) {
    // A quote closes the quotes, stands in double quotes and opens them
    // again: no backslash, which ShownText would double.
    const bool escapes = HasShownEscapes(text) || text.find('\\') != text.npos;
    // The reopening quote must be of the same kind as the first, or escapes after an apostrophe
    // would be read literally. Plain text it's becomes 'it'"'"'s'.
    const char* const quote = escapes ? "'\"'\"$'" : "'\"'\"'";
    std::string quoted = escapes ? "$'" : "'";
    for (char c : text) quoted += c == '\'' ? std::string(quote) : std::string(1, c);
    return quoted + "'";
}

std::string ShellWord(std::string_view text) {
    // Empty text is not plain: it becomes '', as a bare empty word would vanish from the command.
    const bool plain = !text.empty() && text.find_first_of(" \t\r\n'\"\\$`!*?[]{}()<>|&;#~") == text.npos &&
                       !HasShownEscapes(text);
    return plain ? std::string(text) : ShellQuoted(text);
}

std::string Where(const InputText& input, long line, std::size_t column, const FieldSpec* field) {
    const bool records = input.kind == InputKind::kDbase;
    std::string where = input.name;
    if (!records || line > 0) where += (records ? ", record " : ", line ") + std::to_string(line);
    if (column > 0) where += (records ? ", field " : ", column ") + std::to_string(column);
    if (field != nullptr)
        where += " (" + Excerpt(field->name, kShownNameMax) + ":" + std::string(1, field->type) + ")";
    return where + ": ";
}

std::string HexByte(unsigned char byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(byte));
    return text;
}

}  // namespace dbfmt_cli
