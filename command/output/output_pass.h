// Every file of a run written in one walk over the table's parts
// (table_parts.h): each part is handed to the dBASE files' writers as it
// is, and then, as the text files show it, to theirs, so that the rows are
// converted once whatever the files.  The one exception: column-aligned
// files laid out by display columns (display_columns.h) need every text's
// width before their first line.  Where the table may hold bytes beyond
// ASCII, the walk measures the texts as it goes, and when some do, a
// second walk writes the column-aligned files again (a pipe among them:
// a walk before measures).
#ifndef DBFMT_COMMAND_OUTPUT_OUTPUT_PASS_H
#define DBFMT_COMMAND_OUTPUT_OUTPUT_PASS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "output/output_files.h"
#include "output/part_writers.h"
#include "output/table_parts.h"

namespace dbfmt_cli {

struct PassFile {
    OutputKind kind;
    std::string path;  // where the bytes go: a temporary file, or a pipe written as it is
    Lines lines;
};

// Writes every file of files.  Returns DBFMT_OK, or the code of the
// failure (DBFMT_NO_MEMORY or the system's error code) with failed the
// index of the file it names: the first file whose write failed, else the
// first file (a part could not be made).  The files are left as they are
// on a failure: the caller removes them.
std::int32_t WriteInOnePass(TableParts& parts, const std::vector<PassFile>& files,
                            const OutputSettings& settings, std::size_t& failed);

}  // namespace dbfmt_cli

#endif
