// One record's growable text: values in field order, each ended by '\n',
// the whole ended by a NUL, in a buffer of 512 * 2^k bytes.
#ifndef DBFMT_TABLE_RECORD_BUFFER_H
#define DBFMT_TABLE_RECORD_BUFFER_H

#include <cstddef>
#include <cstdint>

#include "dbfmt.h"

namespace dbfmt {

// A node with an empty text in a RECORD_INITIAL_CAPACITY buffer and no next,
// or null when the node or its buffer cannot be obtained (nothing is kept).
RecordNode* CreateRecordNode() noexcept;

// Releases the node's text, then the node.
void ReleaseRecordNode(RecordNode* node) noexcept;

// Appends value_length bytes of value and a newline to the node's text,
// whose current length the caller tracks in text_length (updated on
// success).  Grows the buffer one doubling at a time.  DBFMT_NO_MEMORY when
// a doubling cannot be obtained: the text stays as it was, in the largest
// buffer obtained so far.
std::int32_t Append(RecordNode& node, std::size_t& text_length, const char* value,
                    std::size_t value_length) noexcept;

}  // namespace dbfmt

#endif  // DBFMT_TABLE_RECORD_BUFFER_H
