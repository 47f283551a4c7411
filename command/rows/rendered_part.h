// A part's records rendered as the dBASE file and the comma-separated file
// hold them, on the thread that converted the part, so that the thread
// that writes the files only copies bytes.  The column-aligned file, whose
// layout may need every part's measures, is rendered where it is written.
#ifndef DBFMT_COMMAND_ROWS_RENDERED_PART_H
#define DBFMT_COMMAND_ROWS_RENDERED_PART_H

#include <cstdint>
#include <functional>
#include <string>

#include "dbfmt.h"
#include "table/wide_table.h"

namespace dbfmt_cli {

// The records' bytes, without the files' heads and ends; a text line ends
// in '\n' (written to a text file, it ends as the file's lines end).
struct RenderedBytes {
    bool dbase = false;  // dbase_bytes hold the dBASE file's records
    bool comma = false;  // comma_bytes hold the comma-separated file's lines
    std::string dbase_bytes;
    std::string comma_bytes;
};

// Renders a part, on any thread: the figures and settings it reads are
// shared unchanged.
class PartRendering {
public:
    virtual ~PartRendering() = default;
    // part's records into bytes, emptied first.  part's figures may change
    // during the call, and are set back.  Returns DBFMT_OK or
    // DBFMT_NO_MEMORY.
    virtual std::int32_t Render(dbfmt::WideTable& part, RenderedBytes& bytes) const = 0;
};

// A walk's step: a part, with its records rendered when the walk was given
// a rendering and the part was converted where it could render it (else
// rendered is null).
using PartTake = std::function<bool(dbfmt::WideTable& part, const RenderedBytes* rendered)>;

}  // namespace dbfmt_cli

#endif
