// The options of dbfmt convert, each once: its name, the name of its
// value, its line of --help and what it sets.  The parser, --help (and
// through it the bash completion) and the suggestions for a mistyped
// option all read this table.
#ifndef DBFMT_COMMAND_OPTION_TABLE_H
#define DBFMT_COMMAND_OPTION_TABLE_H

#include <cstddef>
#include <string>
#include <string_view>

#include "command_line.h"

namespace dbfmt_cli {

// The groups of --help, in their order.
enum class OptionGroup { kConversion, kInput, kOutput };

struct OptionSpec {
    const char* name;   // "--schema"
    const char* value;  // the value's name in --help, "SPEC"; nullptr: the option takes none
    OptionGroup group;
    bool repeatable;   // may be given more than once; else twice is bad usage
    const char* help;  // one paragraph, wrapped by --help
    // Sets what the option asks for in options; false with error on bad
    // usage.  value is empty for an option that takes none.
    bool (*take)(const std::string& value, Options& options, std::string& error);
};

extern const OptionSpec kOptionTable[];
extern const std::size_t kOptionCount;

// The option named name ("--dbf"), or nullptr.
const OptionSpec* FindOption(std::string_view name);

}  // namespace dbfmt_cli

#endif
