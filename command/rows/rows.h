// The rows stage: every row of the input checked and converted for its
// fields, and added to the table as a record.  Takes the input's rows (a
// RowSource of input/) and the Header that the layout stage settled; gives the filled
// table and the notes the outputs need (missing counts, cuts, warnings).
#ifndef DBFMT_COMMAND_ROWS_ROWS_H
#define DBFMT_COMMAND_ROWS_ROWS_H

#include <vector>

#include "common/fields.h"
#include "common/input_text.h"
#include "common/options.h"
#include "common/problems.h"
#include "common/progress.h"
#include "common/row_source.h"
#include "common/table_notes.h"
#include "dbfmt.h"
#include "table/wide_table.h"

namespace dbfmt_cli {

// Defines the fields and adds every row of rows (past the header), or
// under options.records_in_parts follows each for the figures it gives the
// table and keeps none; returns kBadInput when a problem was found, with
// nothing written anywhere.  part_starts: when given (with
// records_in_parts), the place where each part's first row is read from,
// every part's in order (the last part's empty where the records fill the
// parts before it exactly).
BuildResult FillTable(InputText& input, RowSource& rows, const ConversionOptions& options,
                      const Header& header, dbfmt::WideTable& table, Problems& problems, TableNotes& notes,
                      Progress& progress, std::vector<RowPlace>* part_starts = nullptr);

}  // namespace dbfmt_cli

#endif
