#include "record_buffer.h"

#include <cstring>

#include "../platform/platform.h"

namespace dbfmt {

RecordNode* CreateRecordNode() noexcept {
    auto* node = static_cast<RecordNode*>(platform::Allocate(sizeof(RecordNode)));
    if (node == nullptr) return nullptr;
    auto* text = static_cast<char*>(platform::Allocate(RECORD_INITIAL_CAPACITY));
    if (text == nullptr) {
        platform::Release(node);
        return nullptr;
    }
    text[0] = '\0';
    node->text = text;
    node->capacity = RECORD_INITIAL_CAPACITY;
    node->next = nullptr;
    return node;
}

void ReleaseRecordNode(RecordNode* node) noexcept {
    platform::Release(node->text);
    platform::Release(node);
}

namespace {

// One doubling: moves the text into a buffer twice the size.  A capacity
// that cannot double within 32 bits counts as memory not obtained.
bool Double(RecordNode& node, std::size_t text_length) noexcept {
    if (node.capacity > UINT32_MAX / 2) return false;
    const std::uint32_t doubled = node.capacity * 2;
    auto* larger = static_cast<char*>(platform::Allocate(doubled));
    if (larger == nullptr) return false;
    std::memcpy(larger, node.text, text_length + 1);
    platform::Release(node.text);
    node.text = larger;
    node.capacity = doubled;
    return true;
}

// Most values are short: up to 16 bytes they are moved with two
// overlapping fixed-size copies, which the compiler turns into plain loads
// and stores, instead of a call to memcpy.
void CopyValue(char* to, const char* from, std::size_t size) noexcept {
    if (size >= 8 && size <= 16) {
        std::memcpy(to, from, 8);
        std::memcpy(to + size - 8, from + size - 8, 8);
    } else if (size >= 4 && size < 8) {
        std::memcpy(to, from, 4);
        std::memcpy(to + size - 4, from + size - 4, 4);
    } else {
        std::memcpy(to, from, size);
    }
}

}  // namespace

std::int32_t Append(RecordNode& node, std::size_t& text_length, const char* value,
                    std::size_t value_length) noexcept {
    // Room for the text, the value, its newline and the NUL.
    const std::uint64_t needed =
        static_cast<std::uint64_t>(text_length) + static_cast<std::uint64_t>(value_length) + 2;
    while (needed > node.capacity) {
        if (!Double(node, text_length)) return DBFMT_NO_MEMORY;
    }
    char* end = node.text + text_length;
    CopyValue(end, value, value_length);
    end[value_length] = '\n';
    end[value_length + 1] = '\0';
    text_length += value_length + 1;
    return DBFMT_OK;
}

}  // namespace dbfmt
