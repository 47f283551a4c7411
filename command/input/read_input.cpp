#include "input/read_input.h"

#include <cstring>
#include <memory>

#include "input/dbase/dbase_reader.h"
#include "system/system.h"

namespace dbfmt_cli {

namespace {

constexpr std::size_t kChunk = 1 << 20;
constexpr std::size_t kDbaseHeaderSize = 32;
// The descriptors of a table lie within its header length, a 16-bit
// number: a stream is read at least that far, so that a header that is
// none is refused as it would be in a file.
constexpr std::uint64_t kLeastDbaseRead = 65536;
// A .cpg file holds a code page's name; one longer than this names none.
constexpr std::uint64_t kMostCodePageFile = 4096;

// Where reading may stop before the input's end: a dBASE table from a
// pipe needs no bytes past the table its header describes.
struct ReadLimit {
    bool dbase = false;
    std::uint64_t extent = 0;  // 0 until the header is in
};

// Reading stops once the 32-byte header is in where its version byte is
// that of no table (so that /dev/zero is refused at once, not read until
// memory runs out), else at the extent the header describes (64 KiB at
// least).
bool ReachedLimit(const std::string& text, std::size_t used, ReadLimit& limit) {
    if (!limit.dbase || used < kDbaseHeaderSize) return false;
    if (limit.extent == 0) {
        limit.extent = DbaseTableExtent(std::string_view(text.data(), kDbaseHeaderSize));
        if (limit.extent == 0) return true;
        if (limit.extent < kLeastDbaseRead) limit.extent = kLeastDbaseRead;
    }
    return used >= limit.extent;
}

// cut: bytes follow the limit, unread.
int ReadAll(sys::InputFile& file, std::string& text, Progress& progress, ReadLimit limit, bool& cut) {
    progress.Begin("reading", file.KnownSize());
    // A regular file's size is known: one allocation holds it all, with a
    // byte more to see that it has not grown meanwhile.  Reserved first,
    // so that the memory is advised before anything touches it.
    if (file.KnownSize() > 0) {
        text.reserve(static_cast<std::size_t>(file.KnownSize()) + 1);
        sys::AdviseLargePages(&text[0], text.capacity());
    }
    text.resize(file.KnownSize() > 0 ? static_cast<std::size_t>(file.KnownSize()) + 1 : kChunk);
    std::size_t used = 0;
    while (!ReachedLimit(text, used, limit)) {
        if (used == text.size()) text.resize(used + (used / 2 > kChunk ? used / 2 : kChunk));
        std::size_t room = text.size() - used;
        if (room > kChunk) room = kChunk;
        // The header first, then no further than the extent.
        if (limit.dbase && used < kDbaseHeaderSize) room = kDbaseHeaderSize - used;
        if (limit.extent != 0 && limit.extent - used < room)
            room = static_cast<std::size_t>(limit.extent - used);
        std::size_t got = 0;
        if (const int error = file.Read(&text[used], room, got)) return error;
        if (got == 0) break;
        used += got;
        progress.Update(used);
    }
    if (limit.extent != 0 && used >= limit.extent) {
        char next = 0;
        std::size_t got = 0;
        cut = file.Read(&next, 1, got) == 0 && got == 1;
    }
    text.resize(used);
    return 0;
}

// The memo file: the first of its names that exists, opened to be read
// where the records point.  One that exists but cannot be read keeps
// why; so does one that is no regular file (a device such as /dev/zero
// would never end, a pipe would be read once).
void OpenMemoFile(SideFile& file) {
    for (const std::string& name : file.names) {
        auto opened = std::make_shared<sys::RandomAccessFile>();
        bool regular = false;
        const int code = opened->Open(name, regular);
        if (code != 0 && sys::IsNotFound(code)) continue;
        file.path = name;
        if (code != 0) {
            file.error = sys::ErrorText(code);
        } else if (!regular) {
            file.error = "it is no regular file";
        } else {
            file.file = opened;
        }
        return;
    }
}

// The .cpg file: the first of its names that exists, read whole where it
// is a regular file of a code page name's size.
void ReadCodePageFile(SideFile& file) {
    for (const std::string& name : file.names) {
        sys::RandomAccessFile opened;
        bool regular = false;
        const int code = opened.Open(name, regular);
        if (code != 0 && sys::IsNotFound(code)) continue;
        file.path = name;
        std::size_t got = 0;
        if (code != 0) {
            file.error = sys::ErrorText(code);
        } else if (!regular) {
            file.error = "it is no regular file";
        } else if (opened.Size() > kMostCodePageFile) {
            file.error =
                "it is " + std::to_string(opened.Size()) + " bytes long, longer than a code page's name";
        } else {
            file.bytes.resize(static_cast<std::size_t>(opened.Size()));
            if (const int read = opened.ReadAt(0, &file.bytes[0], file.bytes.size(), got)) {
                file.error = sys::ErrorText(read);
            }
            file.bytes.resize(got);
        }
        return;
    }
}

// The memo file the header names (a header that cannot be read names
// none: the conversion refuses it) and the .cpg file.
void ReadDbaseSideFiles(const std::string& path, InputText& input) {
    DbaseLayout layout;
    std::vector<DbaseWarning> warnings;
    DbaseError error;
    if (ReadDbaseLayout(input.text, layout, warnings, error))
        input.memo_file.names = DbaseMemoFileNames(path, layout.memo_kind);
    input.code_page_file.names = DbaseSideFileNames(path, ".cpg");
    OpenMemoFile(input.memo_file);
    ReadCodePageFile(input.code_page_file);
}

}  // namespace

bool ReadInput(const std::string& path, InputText& input, std::string& error, Progress& progress) {
    const bool standard_input = path == "-";
    input.name = standard_input ? "standard input" : path;
    input.standard_input = standard_input;
    sys::InputFile file;
    if (standard_input) {
        file.UseStandardInput();
    } else if (const int code = file.Open(path)) {
        error = "cannot open " + path + ": " + sys::ErrorText(code);
        return false;
    }
    if (file.IsDirectory()) {
        error = "cannot read " + input.name + ": it is a directory";
        return false;
    }
    ReadLimit limit;
    limit.dbase = input.kind == InputKind::kDbase && file.KnownSize() == 0;
    if (const int code = ReadAll(file, input.text, progress, limit, input.cut_after_table)) {
        error = "cannot read " + input.name + ": " + sys::ErrorText(code);
        return false;
    }
    input.holds_nul = std::memchr(input.text.data(), '\0', input.text.size()) != nullptr;
    if (input.kind == InputKind::kDbase && !standard_input) ReadDbaseSideFiles(path, input);
    return true;
}

}  // namespace dbfmt_cli
