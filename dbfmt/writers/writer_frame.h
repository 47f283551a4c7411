// What the three writers share: the checks before a file is touched, the
// walk over the records, and the per-value scratch buffer.
#ifndef DBFMT_WRITERS_WRITER_FRAME_H
#define DBFMT_WRITERS_WRITER_FRAME_H

#include <cstddef>
#include <cstdint>

#include "../platform/platform.h"
#include "../table/table_view.h"
#include "dbfmt.h"

namespace dbfmt {

// Opens path for one writer: DBFMT_INVALID without fields or path (no file
// is touched), the system's code when the open fails, else DBFMT_OK.
std::int32_t OpenForWriting(const TableView& table, const char* path, platform::FileMode mode,
                            platform::OutputFile& file) noexcept;

// A scratch buffer for one value, released when it goes out of scope.
class Scratch {
public:
    explicit Scratch(std::size_t size) noexcept
        : data_(static_cast<char*>(platform::Allocate(size))), size_(size) {}
    ~Scratch() { platform::Release(data_); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    bool ok() const noexcept { return data_ != nullptr; }
    char* data() const noexcept { return data_; }
    std::size_t size() const noexcept { return size_; }

private:
    char* data_;
    std::size_t size_;
};

// A second cursor that runs a few records ahead of a writer's and asks the
// processor for each record's text and the node after it, so that on a
// table larger than the caches they are on their way by the time the
// writer gets there.  Only a hint: it changes nothing and cannot fault.
class RecordPrefetch {
public:
    explicit RecordPrefetch(const RecordNode* first) noexcept : ahead_(first) {
        for (int i = 0; i < kDistance && ahead_ != nullptr; ++i) ahead_ = ahead_->next;
    }
    // Called once per record, as the writer moves on.
    void Step() noexcept {
        if (ahead_ == nullptr) return;
        __builtin_prefetch(ahead_->text);
        __builtin_prefetch(ahead_->next);
        ahead_ = ahead_->next;
    }

private:
    static constexpr int kDistance = 4;  // measured: 2 to 8 are alike, 1 and 16 slower
    const RecordNode* ahead_;
};

// Size of a text writer's scratch buffer for field: room for the display
// form of a date or time, or for a number read whole and the zeros that
// PadFraction appends.
std::size_t TextScratchSize(const TableView& table, int field) noexcept;

// What a text writer reads one value into: a scratch buffer of size bytes,
// and at most limit characters of the value.
struct ValueRoom {
    std::size_t size;
    std::uint32_t limit;
};

// The limit that marks a column of long texts, whose values are measured
// one by one: no value is that long (a record's text is shorter).
constexpr std::uint32_t kMeasureEachValue = UINT32_MAX;

// The room for the value at position in record_text, in a column of long
// texts whose values have the room usual: all of the value, in a buffer
// that holds it.
ValueRoom LongTextRoom(const char* record_text, std::int32_t position, ValueRoom usual) noexcept;

// The most characters a text writer reads of field's values: a number
// whole (no stored number is longer than kNumberTextMax), since a number
// cut at a width a host set would be another number; a column of long
// texts kMeasureEachValue; any other value up to the field's width.
std::uint32_t TextReadLimit(const TableView& table, int field) noexcept;

// Whether the text files must measure field's values one by one: a "C"
// column whose width stopped at 65535 can hold longer texts, which the
// text files write whole.
bool HoldsLongTexts(const TableView& table, int field) noexcept;

// Reads the next value of a record into scratch, at most limit characters
// (TextReadLimit, or the value's length where HoldsLongTexts), and
// gives it its display form for the text files; returns the text's length.
std::int32_t ReadDisplayValue(const TableView& table, int field, const char* record_text,
                              std::int32_t& position, const Scratch& scratch, std::uint32_t limit) noexcept;

}  // namespace dbfmt

#endif  // DBFMT_WRITERS_WRITER_FRAME_H
