// A table's records given a part at a time, for the writers of the output
// stage: the whole table as its one part (the table path), or parts of a
// few thousand records converted from the input again in turn (the
// streaming path, conversion.h), which never holds the whole table.  One
// walk writes every file (output_pass.h).
#ifndef DBFMT_COMMAND_OUTPUT_TABLE_PARTS_H
#define DBFMT_COMMAND_OUTPUT_TABLE_PARTS_H

#include <cstdint>
#include <functional>

#include "dbfmt.h"
#include "output/display_columns.h"
#include "rows/rendered_part.h"

namespace dbfmt_cli {

class TableParts {
public:
    virtual ~TableParts() = default;
    // Calls take with each part in order, at least once (an empty part for
    // a table without records): a table holding the fields, the figures
    // the files are written with (the same in every part) and a part of
    // the records; take may change its figures for the call, and sets them
    // back.  A take that returns false ends the walk.  rendering, when not
    // null, may render each part where it is made (take is then given its
    // bytes).  Returns DBFMT_OK, or DBFMT_NO_MEMORY when a part could not
    // be made or rendered.
    virtual std::int32_t ForEachPart(const PartTake& take, const PartRendering* rendering) = 0;
    // Every part's records together.
    virtual std::uint32_t Records() const = 0;
    // false when no field name and no record holds a byte beyond ASCII
    // (known without a walk); true when one does or may.
    virtual bool MayHoldBytesBeyondAscii() const = 0;
};

// The table path: the filled table is its only part.
class WholeTable : public TableParts {
public:
    explicit WholeTable(dbfmt::WideTable& table) : table_(table) {}
    // The whole table is written where it is: rendered nowhere else.
    std::int32_t ForEachPart(const PartTake& take, const PartRendering* rendering) override {
        (void)rendering;
        (void)take(table_, nullptr);
        return DBFMT_OK;
    }
    std::uint32_t Records() const override { return static_cast<std::uint32_t>(table_.recordCount); }
    bool MayHoldBytesBeyondAscii() const override { return HoldsBytesBeyondAscii(table_); }

private:
    dbfmt::WideTable& table_;
};

}  // namespace dbfmt_cli

#endif
