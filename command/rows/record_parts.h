// The records of a table a part at a time: the same rows converted again,
// after a first pass (FillTable with records_in_parts) settled the figures,
// warnings and notes, so that the outputs are written a part at a time and
// the whole table is never held.  The parts are converted on worker
// threads and taken in order (record_parts.cpp).
#ifndef DBFMT_COMMAND_ROWS_RECORD_PARTS_H
#define DBFMT_COMMAND_ROWS_RECORD_PARTS_H

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "common/fields.h"
#include "common/input_text.h"
#include "common/options.h"
#include "common/problems.h"
#include "common/row_source.h"
#include "dbfmt.h"
#include "rows/rendered_part.h"
#include "table/wide_table.h"

namespace dbfmt_cli {

// Defines the fields on an empty table.
BuildResult DefineFields(const InputText& input, const std::vector<FieldSpec>& fields,
                         dbfmt::WideTable& table, Problems& problems);

// The table emptied of its records, with its fields and figures kept, as
// a host may run the destructor and the constructor on its storage.
BuildResult DropRecords(const InputText& input, const std::vector<FieldSpec>& fields, dbfmt::WideTable& table,
                        Problems& problems);

// The rows of the parts: from, a source of the rows of a text from a
// place on (InputFormat::RowsFrom), called from any thread, each call's
// source reading apart from the others; end_cells_in_place, whether they
// end cells in place, and so may read a part from a text of its bytes
// alone, from {0, its first line}.
struct PartRows {
    std::function<std::unique_ptr<RowSource>(const InputText&, RowPlace)> from;
    bool end_cells_in_place = false;
};

// Converts every row again as FillTable did in the first pass (which
// found no problem), a part of options.records_per_part records at a
// time, each part's rows read from its place in starts (FillTable's
// part_starts), and calls take with each part in order, at least once,
// its figures those of figures (the first pass's table).  The parts are
// converted on a few threads where there are several (options.part_workers,
// else as many as the machine gives, up to 4), a few parts ahead of take,
// which the calling thread runs; take's parts and the result are the same
// whatever the threads.  input: the text the sources read, ended in place
// as FillTable ends it, whose memory is given back behind the parts taken.
// rendering, when not null, renders each part on the thread that converted
// it, for take (take's rendered; null for the parts converted on the
// calling thread, which take renders itself).  Returns DBFMT_OK,
// DBFMT_NO_MEMORY (a part could not be made or rendered), or
// DBFMT_INVALID when a row is refused that the first pass took (a fault
// of this program); an exception of a thread (std::bad_alloc) is thrown
// again in the caller's, after every thread has ended.
std::int32_t ConvertInParts(InputText& input, const PartRows& rows, const std::vector<RowPlace>& starts,
                            const ConversionOptions& options, const Header& header,
                            const dbfmt::WideTable& figures, const PartRendering* rendering,
                            const PartTake& take);

}  // namespace dbfmt_cli

#endif
