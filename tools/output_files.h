// Writes the requested files from a filled table.  Each file is written
// under a temporary name beside its final path and renamed into place only
// once every file was written and checked, so a failure leaves neither a
// half-written file nor a changed one.
#ifndef DBFMT_TOOLS_OUTPUT_FILES_H
#define DBFMT_TOOLS_OUTPUT_FILES_H

#include <string>
#include <vector>

#include "dbfmt.h"

namespace dbfmt_cli {

enum class OutputKind { kDbase, kDelimited, kColumns };

struct OutputRequest {
    OutputKind kind;
    std::string path;
};

// On failure, error says which file and why, in words.
bool WriteOutputs(DbFormatter& table, const std::vector<OutputRequest>& outputs, std::string& error);

// A writer's result code in words: "No such file or directory" for an
// operating system error, "out of memory" for DBFMT_NO_MEMORY, and so on.
std::string ResultInWords(std::int32_t result);

}  // namespace dbfmt_cli

#endif
