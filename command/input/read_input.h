// Makes the whole input, a file or standard input, readable at once
// (common/input_text.h): every check runs before any output file is
// opened, and type inference reads the input twice.  A regular file is
// mapped; any other input is spooled to a temporary file of no name and
// mapped, so that the memory held does not grow with the input.  Where no
// mapping or spool can be made (a full disk, an address space too small,
// a file system without mappings) the input is read into memory whole.
#ifndef DBFMT_COMMAND_INPUT_READ_INPUT_H
#define DBFMT_COMMAND_INPUT_READ_INPUT_H

#include <string>

#include "common/input_text.h"
#include "common/progress.h"

namespace dbfmt_cli {

// path "-" reads standard input.  On failure, error says why in words.
// Reads the input through once, a step at a time, for holds_nul.
// For a dBASE input (input.kind set before), the .cpg file is read too
// and the memo file that its header names opened, where they are found
// beside it; one missing, unreadable or no regular file is recorded in its
// SideFile, for the conversion to judge whether it needs it.  A dBASE
// input from a pipe is read no further than its header when byte 0 is no
// version read, and no further than the table its header describes (or
// its first 64 KiB, for a table shorter than that).
bool ReadInput(const std::string& path, InputText& input, std::string& error, Progress& progress);

// The .cpg file beside the dBASE table at table_path, under the names
// readers look for it by, read whole where found and a regular file of a
// code page name's size (a dBASE input's, a template's).
void ReadDbaseCodePageFile(const std::string& table_path, SideFile& file);

}  // namespace dbfmt_cli

#endif
