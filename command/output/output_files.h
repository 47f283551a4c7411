// Writes the requested files from a filled table, or from its records a
// part at a time (table_parts.h), every file in one walk (output_pass.h).  Each file is written
// under a temporary name beside the file it replaces and put in place only
// once every file was written, so a failure leaves neither a half-written
// file nor a changed one:
// - a path that is a symbolic link writes the file it points to;
// - "-" is standard output, a path naming a descriptor (/dev/stdout,
//   /dev/fd/N) is that descriptor, and a path that is no regular file (a
//   pipe, a terminal) is written as it is when every output is such a
//   path; never replaced.  Standard output, descriptors, a dBASE file
//   whose header the command changes, and a pipe beside files put in
//   place, go through a temporary file first, copied there once every
//   file was written;
// - the renames are all or nothing: when one fails, the files renamed
//   before it are put back; an old file that cannot be put back keeps its
//   backup name, and the failure tells where.
#ifndef DBFMT_COMMAND_OUTPUT_OUTPUT_FILES_H
#define DBFMT_COMMAND_OUTPUT_OUTPUT_FILES_H

#include <string>
#include <vector>

#include "common/progress.h"
#include "dbfmt.h"
#include "encodings/code_pages.h"
#include "output/dbase_patches.h"
#include "output/table_parts.h"
#include "table/wide_table.h"

namespace dbfmt_cli {

enum class OutputKind { kDbase, kCommaSeparated, kColumnAligned };

struct OutputRequest {
    OutputKind kind;
    std::string path;  // "-" for standard output
};

struct OutputSettings {
    const CodePage* encoding = nullptr;    // names the code page in the dBASE file and a .cpg file
    std::vector<std::string> dbase_names;  // each field's dBASE descriptor name, when the command
                                           // must write them (a cut at a whole character)
    HeaderDate date;                       // --date or SOURCE_DATE_EPOCH, else the library's today
    std::vector<TextCut> text_cuts;        // texts that end at a whole character
    bool utf8_texts = false;               // without encoding: names or texts hold UTF-8 beyond ASCII
    unsigned char language_driver = 0;     // byte 29 of the dBASE file: encoding's, or a template's
    // The text files' widths, set on the table while they are written and
    // taken back after (empty: the table's own); the numbers whose point
    // forms the dBASE file gets in place of the cut texts the library wrote.
    std::vector<std::uint16_t> text_widths;
    std::vector<NumberForm> number_forms;
    bool iso_text_dates = false;  // the text files write dates as YYYY-MM-DD (see iso_date_table.h)
};

// "-", or a path that names the standard output's descriptor (/dev/stdout).
bool WritesStandardOutput(const std::string& path);

// The .cpg file that goes with a dBASE file: its name with the extension
// replaced, or .cpg added when it has none.
std::string CodePageFilePath(const std::string& dbase_path);

struct WriteFailure {
    std::string error;  // which file and why, in words
    // Empty when every file is as it was; else, after an undo that failed,
    // what each file holds now and where the old contents are kept.
    std::vector<std::string> aftermath;
};

bool WriteOutputs(TableParts& parts, const std::vector<OutputRequest>& outputs,
                  const OutputSettings& settings, Progress& progress, WriteFailure& failure);
// The table path: the filled table as its one part.
bool WriteOutputs(dbfmt::WideTable& table, const std::vector<OutputRequest>& outputs,
                  const OutputSettings& settings, Progress& progress, WriteFailure& failure);

// What WriteOutputs checks before it writes, for a run that writes nothing
// (--plan): a folder in the way, and each temporary file (beside the
// output, or in the system's folder for them, and beside a dBASE file for
// its .cpg), made and removed again.  On a failure, the error is the one
// WriteOutputs would give.
bool CheckOutputPlaces(const std::vector<OutputRequest>& outputs, const OutputSettings& settings,
                       WriteFailure& failure);

// A writer's result code in words: "No such file or directory" for an
// operating system error, "out of memory" for DBFMT_NO_MEMORY, and so on.
std::string ResultInWords(std::int32_t result);

}  // namespace dbfmt_cli

#endif
