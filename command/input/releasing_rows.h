// The rows of a source over the input's bytes, whose memory is given back
// behind them as they are read, so that a pass over a mapped input holds
// a few megabytes of it at a time, not all it has read.
#ifndef DBFMT_COMMAND_INPUT_RELEASING_ROWS_H
#define DBFMT_COMMAND_INPUT_RELEASING_ROWS_H

#include <cstddef>
#include <memory>
#include <utility>

#include "common/input_text.h"
#include "common/row_source.h"

namespace dbfmt_cli {

// rows reads text.  Before each Next the bytes before rows' offset (the
// start of the row to come, or of the one the last Next gave, whose cells
// the call lets go of) are given back, a step of them at a time.  No
// earlier byte is read again by this pass, nor written to: a cell is ended
// in place in its own row.
class ReleasingRows : public RowSource {
public:
    ReleasingRows(const InputBytes& text, std::unique_ptr<RowSource> rows)
        : text_(text), rows_(std::move(rows)) {}

    Status Next(Row& row) override {
        const std::size_t at = rows_->offset();
        if (at - released_ >= kStep) {
            text_.ReleaseBefore(at);
            released_ = at;
        }
        return rows_->Next(row);
    }
    const RowError& error() const override { return rows_->error(); }
    std::size_t offset() const override { return rows_->offset(); }
    RowPlace place() const override { return rows_->place(); }
    void AddEndNotes(TableNotes& notes) const override { rows_->AddEndNotes(notes); }

private:
    // The bytes passed before their memory is given back: few enough to
    // hold, many enough that the calls cost nothing beside the rows'.
    static constexpr std::size_t kStep = 4 << 20;
    const InputBytes& text_;
    std::unique_ptr<RowSource> rows_;
    std::size_t released_ = 0;
};

// rows wrapped so, where text is mapped; else rows itself.
inline std::unique_ptr<RowSource> ReleasingBehind(const InputBytes& text, std::unique_ptr<RowSource> rows) {
    if (!text.Mapped()) return rows;
    return std::unique_ptr<RowSource>(new ReleasingRows(text, std::move(rows)));
}

}  // namespace dbfmt_cli

#endif
