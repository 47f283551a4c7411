// The characters beyond ASCII that a table's names and texts hold, so that
// the command can tell which code page would hold them all.
#ifndef DBFMT_COMMAND_ENCODINGS_WIDE_CHARACTERS_H
#define DBFMT_COMMAND_ENCODINGS_WIDE_CHARACTERS_H

#include <set>
#include <string>
#include <string_view>

#include "encodings/code_pages.h"

namespace dbfmt_cli {

class WideCharacters {
public:
    // Takes the characters beyond ASCII of a UTF-8 text; bytes that are
    // no UTF-8 are passed over.
    void Take(std::string_view text);
    void Take(const WideCharacters& other);
    bool Any() const { return too_many_ || !characters_.empty(); }
    // Whether --encoding page would write every character taken.
    bool HeldBy(const CodePage& page) const;

private:
    // A one-byte page has 128 characters beyond ASCII: past that many, no
    // such page holds them.  The East Asian pages hold thousands: past
    // kMost, the set stops growing and no page is said to hold them.
    static constexpr std::size_t kOneBytePageMost = 128;
    static constexpr std::size_t kMost = 4096;
    std::set<std::string> characters_;  // each one's UTF-8 bytes
    bool too_many_ = false;
};

}  // namespace dbfmt_cli

#endif
