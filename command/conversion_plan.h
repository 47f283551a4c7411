// --plan: the layout a run would write, printed instead of written: one line
// per field, then a --schema value that pins exactly that layout.
#ifndef DBFMT_COMMAND_CONVERSION_PLAN_H
#define DBFMT_COMMAND_CONVERSION_PLAN_H

#include <string>
#include <vector>

#include "common/table_notes.h"
#include "dbfmt.h"
#include "encodings/code_pages.h"
#include "table/wide_table.h"

namespace dbfmt_cli {

// The plan of the filled table as text.  encoding: the output code page
// of the names, shown in UTF-8 again.
std::string DescribePlan(const dbfmt::WideTable& table, const TableNotes& notes, const CodePage* encoding);

// The lines the plan of a dBASE input prints before its fields: its
// version, memo file, code page and where it comes from, its records and
// the deleted ones (input_plan.cpp).  Empty for a CSV input.
std::string DescribeInput(const TableNotes& notes);

}  // namespace dbfmt_cli

#endif
