// Reads the whole input, a file or standard input, into memory: every check
// runs before any output file is opened, and type inference reads the
// input twice.
#ifndef DBFMT_COMMAND_INPUT_READ_INPUT_H
#define DBFMT_COMMAND_INPUT_READ_INPUT_H

#include <string>

#include "common/input_text.h"
#include "common/progress.h"

namespace dbfmt_cli {

// path "-" reads standard input.  On failure, error says why in words.
// For a dBASE input (input.kind set before), the memo file that its
// header names and its .cpg file are read too where they are found
// beside it; one missing or unreadable is told by its SideFile, for the
// conversion to judge whether it needs it.
bool ReadInput(const std::string& path, InputText& input, std::string& error, Progress& progress);

// The .cpg file beside the dBASE table at table_path, under the names
// readers look for it by, read whole where found (a dBASE input's, a
// template's).
void ReadDbaseCodePageFile(const std::string& table_path, SideFile& file, Progress& progress);

}  // namespace dbfmt_cli

#endif
