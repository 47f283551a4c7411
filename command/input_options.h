// The options that say how the input is written and what is taken from
// it: --from, --input-encoding, --delimiter, --skip-lines, --comment, --no-header,
// --decimal-comma, --select, --exclude, and --plan.
#ifndef DBFMT_COMMAND_INPUT_OPTIONS_H
#define DBFMT_COMMAND_INPUT_OPTIONS_H

#include <string>
#include <vector>

#include "common/options.h"

namespace dbfmt_cli {

// The setters of these options' values (option_table.cpp); false with
// error on bad usage.
bool SetInputKind(const std::string& value, ConversionOptions& options, std::string& error);  // --from
bool SetDelimiter(const std::string& value, ConversionOptions& options, std::string& error);  // --delimiter
bool SetComment(const std::string& value, ConversionOptions& options, std::string& error);    // --comment
bool SetSkipLines(const std::string& value, ConversionOptions& options, std::string& error);  // --skip-lines
bool SetInputEncoding(const std::string& value, ConversionOptions& options,
                      std::string& error);  // --input-encoding
bool SetThousands(const std::string& value, ConversionOptions& options, std::string& error);  // --thousands
bool SetDateFormat(const std::string& value, ConversionOptions& options,
                   std::string& error);                                                     // --date-format
bool SetSelect(const std::string& value, ConversionOptions& options, std::string& error);   // --select
bool SetExclude(const std::string& value, ConversionOptions& options, std::string& error);  // --exclude

// Once every option is read: the input's kind (--from, else a name that
// ends in .dbf in any case is a dBASE table), and for a dBASE table the
// options of CSV forms refused as bad usage.  given: the options of one
// value given ("--delimiter", ...).
bool SettleInputKind(const std::string& input, const std::vector<std::string>& given,
                     ConversionOptions& options, std::string& error);

}  // namespace dbfmt_cli

#endif
