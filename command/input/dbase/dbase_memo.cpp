#include "input/dbase/dbase_memo.h"

#include <algorithm>
#include <limits>

namespace dbfmt_cli {

namespace {

constexpr std::size_t kDbase3BlockSize = 512;
// FoxPro's header is 512 bytes whatever the block size.
constexpr std::size_t kFoxProHeaderSize = 512;
constexpr std::size_t kMemoLeadSize = 8;
constexpr char kEndOfText = '\x1A';
constexpr std::size_t kWindow = 64 * 1024;
// The most bytes a dBASE III memo's end is looked for in per step.
constexpr std::size_t kEndMarkedStep = 4096;

std::uint32_t LittleEndian32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::string Number(std::uint64_t value) { return std::to_string(value); }

bool HasUpperCase(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

bool HasLowerCase(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

}  // namespace

std::vector<std::string> DbaseMemoFileNames(std::string_view table_path, DbaseMemoKind kind) {
    if (kind == DbaseMemoKind::kNone) return {};
    return DbaseSideFileNames(table_path, kind == DbaseMemoKind::kFoxPro ? ".fpt" : ".dbt");
}

std::vector<std::string> DbaseSideFileNames(std::string_view table_path, std::string_view extension) {
    const std::size_t separator = table_path.find_last_of("/\\");
    const std::size_t name_start = separator == std::string_view::npos ? 0 : separator + 1;
    std::size_t dot = table_path.rfind('.');
    if (dot == std::string_view::npos || dot < name_start) dot = table_path.size();
    const std::string stem(table_path.substr(0, dot));
    const std::string_view table_extension = table_path.substr(dot);
    const bool upper_first = HasUpperCase(table_extension) && !HasLowerCase(table_extension);
    const std::string lower(extension);
    std::string upper = lower;
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    if (upper_first) return {stem + upper, stem + lower};
    return {stem + lower, stem + upper};
}

int DbaseMemoView::ReadAt(std::uint64_t offset, char* out, std::size_t size, std::size_t& got) const {
    got = 0;
    if (offset >= bytes_.size()) return 0;
    got = std::min<std::size_t>(size, bytes_.size() - static_cast<std::size_t>(offset));
    std::copy_n(bytes_.data() + offset, got, out);
    return 0;
}

// The block size is read once; a file too short to hold it keeps 0, and
// every read then says so.
DbaseMemoFile::DbaseMemoFile(DbaseMemoKind kind, const DbaseMemoBytes* file)
    : kind_(kind), file_(file), size_(file != nullptr ? file->Size() : 0) {
    std::string block0;
    if (kind != DbaseMemoKind::kNone && size_ > 0) header_error_ = Append(0, 22, block0);
    switch (kind) {
        case DbaseMemoKind::kDbase3:
            block_size_ = kDbase3BlockSize;
            header_size_ = kDbase3BlockSize;
            break;
        case DbaseMemoKind::kDbase4:
            if (block0.size() >= 22) {
                const std::size_t size = static_cast<unsigned char>(block0[20]) |
                                         static_cast<std::size_t>(static_cast<unsigned char>(block0[21]))
                                             << 8;
                block_size_ = size == 0 ? kDbase3BlockSize : size;
                header_size_ = block_size_;
            }
            break;
        case DbaseMemoKind::kFoxPro:
            if (block0.size() >= 8) {
                block_size_ = static_cast<std::size_t>(static_cast<unsigned char>(block0[6])) << 8 |
                              static_cast<unsigned char>(block0[7]);
                header_size_ = kFoxProHeaderSize;
            }
            break;
        case DbaseMemoKind::kNone:
            break;
    }
}

// Appends up to size bytes at offset to out, fewer only at the file's end:
// through the window where they are few, straight from the file where
// they are many.
int DbaseMemoFile::Append(std::uint64_t offset, std::size_t size, std::string& out) {
    while (size > 0 && offset < size_) {
        const bool in_window = offset >= window_start_ && offset - window_start_ < window_.size();
        if (!in_window && size >= kWindow) {
            const std::size_t had = out.size();
            out.resize(had + size);
            std::size_t got = 0;
            for (std::size_t part = 0; got < size; got += part) {
                if (const int code = file_->ReadAt(offset + got, &out[had + got], size - got, part)) {
                    out.resize(had + got);
                    return code;
                }
                if (part == 0) break;
            }
            out.resize(had + got);
            return 0;
        }
        if (!in_window) {
            window_.resize(kWindow);
            std::size_t filled = 0;
            for (std::size_t part = 0; filled < kWindow; filled += part) {
                if (const int code =
                        file_->ReadAt(offset + filled, &window_[filled], kWindow - filled, part)) {
                    window_.clear();
                    return code;
                }
                if (part == 0) break;
            }
            window_.resize(filled);
            window_start_ = offset;
            if (filled == 0) return 0;  // the file is shorter than it was
        }
        const auto at = static_cast<std::size_t>(offset - window_start_);
        const std::size_t taken = std::min(size, window_.size() - at);
        out.append(window_, at, taken);
        offset += taken;
        size -= taken;
    }
    return 0;
}

bool DbaseMemoFile::Failed(std::uint64_t offset, int code, DbaseError& error) const {
    error = {offset, true,
             "the memo file cannot be read at byte " + Number(offset) + ": " + sys::ErrorText(code)};
    return false;
}

bool DbaseMemoFile::Read(std::uint32_t block, std::string& buffer, std::string_view& memo, bool& unended,
                         DbaseError& error) {
    unended = false;
    if (kind_ == DbaseMemoKind::kNone) {
        error = {0, true, "the table has no memo file, yet a record names memo block " + Number(block)};
        return false;
    }
    if (size_ == 0) {
        error = {0, true, "memo block " + Number(block) + " is named, but the memo file is missing or empty"};
        return false;
    }
    if (header_error_ != 0) return Failed(0, header_error_, error);
    if (block_size_ == 0) {
        // Only a FoxPro file long enough for its block size can say 0.
        if (kind_ == DbaseMemoKind::kFoxPro && size_ >= 8) {
            error = {6, true, "the memo file's block size (bytes 6-7) is 0"};
        } else {
            error = {size_, true,
                     "the memo file is " + Number(size_) + " bytes, too short to hold its block size"};
        }
        return false;
    }
    const std::uint64_t start = static_cast<std::uint64_t>(block) * block_size_;
    if (start >= size_) {
        error = {size_, true,
                 "memo block " + Number(block) + " starts at byte " + Number(start) +
                     ", past the memo file's end at byte " + Number(size_)};
        return false;
    }
    if (start < header_size_) {
        error = {start, true,
                 "memo block " + Number(block) + " starts inside the memo file's " + Number(header_size_) +
                     "-byte header"};
        return false;
    }
    if (kind_ == DbaseMemoKind::kFoxPro) return ReadFoxPro(start, buffer, memo, error);
    if (kind_ == DbaseMemoKind::kDbase4) return ReadDbase4(start, buffer, memo, unended, error);
    return ReadEndMarked(start, buffer, memo, unended, error);
}

// A memo with no 0x1A after it runs to the file's end: its bytes are all
// there, only the mark that writers add after them is not.  It is looked
// for a step at a time, so that no more is read than the memo and a step.
bool DbaseMemoFile::ReadEndMarked(std::uint64_t start, std::string& buffer, std::string_view& memo,
                                  bool& unended, DbaseError& error) {
    buffer.clear();
    for (std::uint64_t at = start;;) {
        const std::size_t had = buffer.size();
        if (const int code = Append(at, kEndMarkedStep, buffer)) return Failed(at, code, error);
        const std::size_t end = buffer.find(kEndOfText, had);
        if (end != std::string::npos) {
            memo = std::string_view(buffer).substr(0, end);
            return true;
        }
        if (buffer.size() == had) break;
        at += buffer.size() - had;
    }
    unended = true;
    memo = buffer;
    return true;
}

// length bytes from start into buffer; a file shorter than its size said
// (cut while it was read) is refused.
bool DbaseMemoFile::ReadLength(std::uint64_t start, std::uint64_t length, std::string& buffer,
                               DbaseError& error) {
    buffer.clear();
    // A memo file of 4 GiB or more on a 32-bit system.
    if (length > std::numeric_limits<std::size_t>::max() / 2) {
        error = {start, true,
                 "the memo at byte " + Number(start) + " is " + Number(length) +
                     " bytes long, more than this system holds in memory"};
        return false;
    }
    if (const int code = Append(start, static_cast<std::size_t>(length), buffer))
        return Failed(start, code, error);
    if (buffer.size() == length) return true;
    error = {start + buffer.size(), true,
             "the memo file ends at byte " + Number(start + buffer.size()) +
                 ", inside a memo (was it cut while "
                 "it was read?)"};
    return false;
}

bool DbaseMemoFile::ReadDbase4(std::uint64_t start, std::string& buffer, std::string_view& memo,
                               bool& unended, DbaseError& error) {
    std::string lead;
    if (const int code = Append(start, kMemoLeadSize, lead)) return Failed(start, code, error);
    const bool has_lead = lead.size() == kMemoLeadSize && lead.compare(0, 4, "\xFF\xFF\x08\x00", 4) == 0;
    if (!has_lead) return ReadEndMarked(start, buffer, memo, unended, error);
    const std::uint32_t length = LittleEndian32(lead, 4);
    if (length < kMemoLeadSize) {
        error = {start + 4, true,
                 "the memo at block " + Number(start / block_size_) + " has length " + Number(length) +
                     ", shorter than the 8 bytes that start it and that its length counts"};
        return false;
    }
    if (length > size_ - start) {
        error = {start + 4, true,
                 "the memo at block " + Number(start / block_size_) + " has length " + Number(length) +
                     ", which runs past the memo file's end at byte " + Number(size_)};
        return false;
    }
    if (!ReadLength(start + kMemoLeadSize, length - kMemoLeadSize, buffer, error)) return false;
    memo = buffer;
    return true;
}

bool DbaseMemoFile::ReadFoxPro(std::uint64_t start, std::string& buffer, std::string_view& memo,
                               DbaseError& error) {
    std::string lead;
    if (const int code = Append(start, kMemoLeadSize, lead)) return Failed(start, code, error);
    if (lead.size() < kMemoLeadSize) {
        error = {start, true,
                 "the memo at block " + Number(start / block_size_) +
                     " is cut off by the memo file's end before its 8-byte type and length"};
        return false;
    }
    const std::uint32_t length = BigEndian32(lead, 4);
    if (length > size_ - start - kMemoLeadSize) {
        error = {start + 4, true,
                 "the memo at block " + Number(start / block_size_) + " has length " + Number(length) +
                     ", which runs past the memo file's end at byte " + Number(size_)};
        return false;
    }
    if (!ReadLength(start + kMemoLeadSize, length, buffer, error)) return false;
    memo = buffer;
    return true;
}

}  // namespace dbfmt_cli
