// The input as every stage sees it: its whole text in memory, so that
// every check runs before any output file is opened and type inference can
// read it twice.  A dBASE table is held the same way, with its .cpg file;
// its memo file is opened, and read where the records point.
#ifndef DBFMT_COMMAND_COMMON_INPUT_TEXT_H
#define DBFMT_COMMAND_COMMON_INPUT_TEXT_H

#include <memory>
#include <string>
#include <vector>

#include "system/system.h"

namespace dbfmt_cli {

// How the input is read: as CSV text, or as a dBASE table (--from, or a
// name ending in .dbf).
enum class InputKind { kCsv, kDbase };

// A file that belongs beside the input, looked for under each of its
// names in turn.
struct SideFile {
    std::vector<std::string> names;  // the names looked for, in order
    std::string path;                // the name found; empty when none was
    std::string error;               // why the file found could not be read
    std::string bytes;               // a .cpg file: read whole
    // A memo file: opened, and read where the records point, not whole
    // (bytes then stays empty).
    std::shared_ptr<const sys::RandomAccessFile> file;
    bool Found() const { return !path.empty() && error.empty(); }
};

struct InputText {
    std::string name;  // as messages show it: the path, or "standard input"
    std::string text;
    bool holds_nul = false;  // a NUL byte anywhere: cells are then checked one by one
    bool ascii = false;      // known to hold ASCII alone (UTF-8 checked or decoded, no byte above 0x7F)
    InputKind kind = InputKind::kCsv;
    bool standard_input = false;  // read from standard input: no file stands beside it
    SideFile memo_file;           // a dBASE table's memo file, when its header says it has one
    SideFile code_page_file;      // a dBASE table's .cpg file
    // A dBASE table from standard input that goes on past the records its
    // header counts and the byte after them (and its first 64 KiB): the
    // rest is not read.
    bool cut_after_table = false;
};

}  // namespace dbfmt_cli

#endif
