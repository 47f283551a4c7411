// The command line: dbfmt convert INPUT [options], --help, --version.
#ifndef DBFMT_COMMAND_COMMAND_LINE_H
#define DBFMT_COMMAND_COMMAND_LINE_H

#include <string>
#include <vector>

#include "common/options.h"
#include "output/output_files.h"

namespace dbfmt_cli {

struct Options {
    enum class Action { kConvert, kHelp, kVersion } action = Action::kConvert;
    std::string input;
    ConversionOptions conversion;
    std::vector<OutputRequest> outputs;
    bool strict = false;          // --strict: a warning is an error
    HeaderDate date;              // --date, else SOURCE_DATE_EPOCH: the dBASE header's date
    bool iso_text_dates = false;  // --text-dates iso: YYYY-MM-DD in the text files
    bool quiet = false;           // --quiet: nothing on standard output when the run succeeds
};

// On bad usage returns false with error in words.
bool ParseCommandLine(int argc, const char* const* argv, Options& options, std::string& error);

// The text of dbfmt --help, its options from the table of option_table.h.
std::string HelpText();

}  // namespace dbfmt_cli

#endif
