// The outputs checked against each other and against the files the run
// reads, before anything is read or written.
#ifndef DBFMT_COMMAND_OUTPUT_CHECKS_H
#define DBFMT_COMMAND_OUTPUT_CHECKS_H

#include <string>

#include "command_line.h"

namespace dbfmt_cli {

// At least one output (or --plan); no output (nor the .cpg file beside a
// dBASE output) that is another output, the input, the template
// (--layout-from), or a file beside either that is read with it (a memo
// file, a .cpg file).  On a refusal returns false with error in words,
// naming the option to give another file.
bool CheckOutputs(const Options& options, std::string& error);

}  // namespace dbfmt_cli

#endif
