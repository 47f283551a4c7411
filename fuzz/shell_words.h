// The --schema value that a plan prints, read back as the shell reads it:
// the fuzz targets that give a plan's layout back to the command take it
// from the plan's last line.
#ifndef DBFMT_FUZZ_SHELL_WORDS_H
#define DBFMT_FUZZ_SHELL_WORDS_H

#include <string>
#include <string_view>

namespace dbfmt_fuzz {

inline int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One shell word as the plan writes it (ShellQuoted): '...' taken as it
// is, "..." (a quote alone) and $'...' with \xHH and \\ escapes.
inline bool ShellWord(std::string_view text, std::string& word) {
    std::size_t at = 0;
    while (at < text.size()) {
        const bool escaped = text.compare(at, 2, "$'") == 0;
        if (escaped) ++at;
        const char quote = text[at];
        if (quote != '\'' && quote != '"') return false;
        for (++at; at < text.size() && text[at] != quote; ++at) {
            if (!escaped || text[at] != '\\') {
                word.push_back(text[at]);
            } else if (at + 1 < text.size() && text[at + 1] == '\\') {
                word.push_back('\\');
                ++at;
            } else if (at + 3 < text.size() && text[at + 1] == 'x' && HexDigit(text[at + 2]) >= 0 &&
                       HexDigit(text[at + 3]) >= 0) {
                word.push_back(static_cast<char>(HexDigit(text[at + 2]) * 16 + HexDigit(text[at + 3])));
                at += 3;
            } else {
                return false;
            }
        }
        if (at == text.size()) return false;
        ++at;
    }
    return true;
}

// The value of the plan's last line, "--schema WORD"; false when the plan
// ends otherwise.
inline bool PlanSchema(const std::string& plan, std::string& schema) {
    const std::size_t line = plan.rfind("\n--schema ");
    if (line == std::string::npos || plan.back() != '\n') return false;
    return ShellWord(std::string_view(plan).substr(line + 10, plan.size() - line - 11), schema);
}

}  // namespace dbfmt_fuzz

#endif  // DBFMT_FUZZ_SHELL_WORDS_H
