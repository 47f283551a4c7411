// The fuzz input read as a stream of bytes.  Past the end every read gives
// zeros, so any input, however short, is a complete script.
#ifndef DBFMT_FUZZ_SCRIPT_READER_H
#define DBFMT_FUZZ_SCRIPT_READER_H

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace dbfmt_fuzz {

class ScriptReader {
public:
    ScriptReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool AtEnd() const { return used_ >= size_; }

    std::uint8_t Byte() { return used_ < size_ ? data_[used_++] : 0; }

    std::uint32_t Word() {
        const std::uint32_t high = Byte();
        return high << 8 | Byte();
    }

    void Bytes(void* out, std::size_t count) {
        auto* bytes = static_cast<std::uint8_t*>(out);
        for (std::size_t i = 0; i < count; ++i) bytes[i] = Byte();
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t used_ = 0;
};

}  // namespace dbfmt_fuzz

#endif  // DBFMT_FUZZ_SCRIPT_READER_H
