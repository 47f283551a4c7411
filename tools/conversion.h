// Turns the CSV input into a filled table: settles each field's name and
// type, checks every value and adds every row as a record.  Nothing here
// touches a file, so bad input leaves no output behind.
#ifndef DBFMT_TOOLS_CONVERSION_H
#define DBFMT_TOOLS_CONVERSION_H

#include <string>
#include <vector>

#include "dbfmt.h"
#include "field_types.h"
#include "input_text.h"
#include "progress.h"

namespace dbfmt_cli {

struct TypeOptions {
    bool has_schema = false;
    std::vector<FieldSpec> schema;  // from --schema: types by field name
    bool infer = false;             // --infer: types of the fields still untyped
};

// The messages of a failed conversion, each naming the input, line,
// column and field.  After kMaxErrors the check stops.
struct Problems {
    static constexpr std::size_t kMaxErrors = 10;
    std::vector<std::string> messages;
    bool stopped_early = false;

    bool Full() const { return messages.size() >= kMaxErrors; }
    void Add(std::string message);
};

enum class BuildResult { kOk, kBadInput, kNoMemory };

BuildResult BuildTable(const InputText& input, const TypeOptions& options, DbFormatter& table,
                       Problems& problems, Progress& progress);

}  // namespace dbfmt_cli

#endif
