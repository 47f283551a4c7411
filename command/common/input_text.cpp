/*
 * Keeps an input's bytes in one of two holders, a string or a file mapping; each switch empties
 * the other, since the accessors prefer the mapping.
 */
#include "common/input_text.h"

namespace dbfmt_cli {

InputBytes& InputBytes::operator=(const InputBytes& other) {
    if (this != &other) *this = std::string(other.data(), other.size());
    return *this;
}

InputBytes& InputBytes::operator=(std::string text) {
    mapping_.reset();
    file_.reset();
    held_ = std::move(text);
    return *this;
}

void InputBytes::Map(std::shared_ptr<const sys::MappableFile> file,
                     std::unique_ptr<sys::FileMapping> mapping) {
    // A fresh string, since clear() would keep the old text's buffer allocated.
    held_ = std::string();
    file_ = std::move(file);
    mapping_ = std::move(mapping);
}

bool InputBytes::ReadAgain(InputBytes& again) const {
    if (mapping_ == nullptr) {
        again = *this;
        return true;
    }
    std::unique_ptr<sys::FileMapping> mapping(new sys::FileMapping());
    // A file whose length changed since the first mapping is refused: offsets from that pass would
    // not fit.
    if (file_->Map(*mapping) != 0 || mapping->size() != mapping_->size()) return false;
    again.Map(file_, std::move(mapping));
    return true;
}

void InputBytes::ReleaseBefore(std::size_t offset) const {
    if (mapping_ != nullptr) mapping_->Release(offset);
}

}  // namespace dbfmt_cli
