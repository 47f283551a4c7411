// The options that say how the input is written and what is taken from
// it: --from, --input-encoding, --delimiter, --skip-lines, --comment, --no-header,
// --decimal-comma, --select, --exclude, and --plan.
#ifndef DBFMT_COMMAND_INPUT_OPTIONS_H
#define DBFMT_COMMAND_INPUT_OPTIONS_H

#include <string>
#include <vector>

#include "common/options.h"

namespace dbfmt_cli {

// Matches "--name VALUE" and "--name=VALUE"; advances i past the value.
bool TakeValue(const char* name, int argc, const char* const* argv, int& i, std::string& value,
               std::string& error, bool& matched);

// Takes argv[i] (and its value) when it is one of these options; false
// with error on bad usage.
bool TakeInputOption(int argc, const char* const* argv, int& i, ConversionOptions& options,
                     std::string& error, bool& matched);

// Once every option is read: the input's kind (--from, else a name that
// ends in .dbf in any case is a dBASE table), and for a dBASE table the
// options of CSV forms refused as bad usage.  given: the options of one
// value given ("--delimiter", ...).
bool SettleInputKind(const std::string& input, const std::vector<std::string>& given,
                     ConversionOptions& options, std::string& error);

}  // namespace dbfmt_cli

#endif
