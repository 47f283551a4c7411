// What the three writers share: the checks before a file is touched, the
// walk over the records, and the per-value scratch buffer.
#ifndef DBFMT_WRITERS_WRITER_FRAME_H
#define DBFMT_WRITERS_WRITER_FRAME_H

#include <cstddef>
#include <cstdint>

#include "../platform/platform.h"
#include "dbfmt.h"

namespace dbfmt {

// Opens path for one writer: DBFMT_INVALID without fields or path (no file
// is touched), the system's code when the open fails, else DBFMT_OK.
std::int32_t OpenForWriting(const DbFormatter& table, const char* path, platform::FileMode mode,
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

// Asks the processor for the next record's text and the node after it
// while the writer works on this one: the nodes lie far apart in memory,
// and a large table is walked faster when they are on their way early.
// Only a hint: it changes nothing and cannot fault.
inline void PrefetchAhead(const RecordNode* record) noexcept {
    const RecordNode* next = record->next;
    if (next == nullptr) return;
    __builtin_prefetch(next->text);
    __builtin_prefetch(next->next);
}

// Size of a text writer's scratch buffer for field: room for the display
// form of a date or time, or for the zeros that PadFraction appends.
std::size_t TextScratchSize(const DbFormatter& table, int field) noexcept;

// Reads the next value of a record into scratch and gives it its display
// form for the text files; returns the text's length.
std::int32_t ReadDisplayValue(const DbFormatter& table, int field, const char* record_text,
                              std::int32_t& position, const Scratch& scratch) noexcept;

}  // namespace dbfmt

#endif  // DBFMT_WRITERS_WRITER_FRAME_H
