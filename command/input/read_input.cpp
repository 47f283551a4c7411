#include "input/read_input.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

#include "input/dbase/dbase_reader.h"
#include "input/input_decoding.h"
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
// memory or disk runs out), else at the extent the header describes (64
// KiB at least).  head: the bytes read, from the first.
bool ReachedLimit(std::string_view head, std::uint64_t used, ReadLimit& limit) {
    if (!limit.dbase || used < kDbaseHeaderSize) return false;
    if (limit.extent == 0) {
        limit.extent = DbaseTableExtent(head.substr(0, kDbaseHeaderSize));
        if (limit.extent == 0) return true;
        if (limit.extent < kLeastDbaseRead) limit.extent = kLeastDbaseRead;
    }
    return used >= limit.extent;
}

// The most to read next: a chunk, the header first, then no further than
// the extent.
std::size_t NextRead(std::uint64_t used, const ReadLimit& limit) {
    std::size_t room = kChunk;
    if (limit.dbase && used < kDbaseHeaderSize) room = static_cast<std::size_t>(kDbaseHeaderSize - used);
    if (limit.extent != 0 && limit.extent - used < room) room = static_cast<std::size_t>(limit.extent - used);
    return room;
}

// Whether a byte follows the limit, once it is reached.
bool CutAtLimit(sys::InputFile& file, std::uint64_t used, const ReadLimit& limit) {
    if (limit.extent == 0 || used < limit.extent) return false;
    char next = 0;
    std::size_t got = 0;
    return file.Read(&next, 1, got) == 0 && got == 1;
}

// Reads the input into text, after the bytes text holds already.  cut:
// bytes follow the limit, unread.
int ReadAll(sys::InputFile& file, std::string& text, Progress& progress, ReadLimit& limit, bool& cut) {
    std::size_t used = text.size();
    // A regular file's size is known: one allocation holds it all, with a
    // byte more to see that it has not grown meanwhile.  Reserved first,
    // so that the memory is advised before anything touches it.
    if (file.KnownSize() > 0) {
        text.reserve(static_cast<std::size_t>(file.KnownSize()) + 1);
        sys::AdviseLargePages(&text[0], text.capacity());
    }
    text.resize(file.KnownSize() > 0 ? static_cast<std::size_t>(file.KnownSize()) + 1 : used + kChunk);
    while (!ReachedLimit(text, used, limit)) {
        if (used == text.size()) text.resize(used + (used / 2 > kChunk ? used / 2 : kChunk));
        std::size_t room = text.size() - used;
        const std::size_t most = NextRead(used, limit);
        if (room > most) room = most;
        std::size_t got = 0;
        if (const int error = file.Read(&text[used], room, got)) return error;
        if (got == 0) break;
        used += got;
        progress.Update(used);
    }
    cut = CutAtLimit(file, used, limit);
    text.resize(used);
    return 0;
}

// The bytes of the spool, read back into memory.
int ReadBack(const sys::MappableFile& spool, std::string& text) {
    text.resize(static_cast<std::size_t>(spool.Size()));
    std::size_t used = 0;
    while (used < text.size()) {
        std::size_t got = 0;
        if (const int error = spool.ReadAt(used, &text[used], text.size() - used, got)) return error;
        if (got == 0) break;
        used += got;
    }
    text.resize(used);
    return 0;
}

// Copies the input into spool, a file of no name, to be mapped.  Where
// the spool takes no more (a full disk), the bytes read so far are put in
// text instead, and full set: the rest is read into memory.
int Spool(sys::InputFile& file, sys::MappableFile& spool, Progress& progress, ReadLimit& limit, bool& cut,
          std::string& text, bool& full) {
    std::string chunk(kChunk, '\0');
    std::string head;
    std::uint64_t used = 0;
    while (!ReachedLimit(head, used, limit)) {
        std::size_t got = 0;
        if (const int error = file.Read(&chunk[0], NextRead(used, limit), got)) return error;
        if (got == 0) break;
        if (head.size() < kDbaseHeaderSize)
            head.append(chunk, 0, std::min<std::size_t>(got, kDbaseHeaderSize - head.size()));
        const std::uint64_t before = spool.Size();
        if (spool.Append(chunk.data(), got) != 0) {
            const auto taken = static_cast<std::size_t>(spool.Size() - before);
            if (const int error = ReadBack(spool, text)) return error;
            text.append(chunk, taken, got - taken);
            full = true;
            return 0;
        }
        used += got;
        progress.Update(used);
    }
    cut = CutAtLimit(file, used, limit);
    return 0;
}

// The whole of file mapped into text; false where it cannot be.
bool MapWhole(std::shared_ptr<sys::MappableFile> file, InputBytes& text) {
    std::unique_ptr<sys::FileMapping> mapping(new sys::FileMapping());
    if (file->Map(*mapping) != 0) return false;
    text.Map(std::move(file), std::move(mapping));
    return true;
}

// A regular file of a known size, mapped; false where it cannot be (the
// caller then reads it).
bool MapRegular(const sys::InputFile& file, InputBytes& text, Progress& progress) {
    const auto mappable = std::make_shared<sys::MappableFile>();
    if (mappable->Adopt(file) != 0 || mappable->Size() != file.KnownSize()) return false;
    if (!MapWhole(mappable, text)) return false;
    progress.Update(text.size());
    return true;
}

// Any other input (a pipe, a terminal, a file of no size known): spooled
// to a file of no name and mapped.  Where no spool can be made, or mapped,
// read into memory.
int SpoolOrRead(sys::InputFile& file, InputText& input, Progress& progress, ReadLimit& limit) {
    std::string text;
    const auto spool = std::make_shared<sys::MappableFile>();
    if (spool->CreateUnnamed() == 0) {
        bool full = false;
        if (const int error = Spool(file, *spool, progress, limit, input.cut_after_table, text, full))
            return error;
        if (!full) {
            if (spool->Size() == 0 || MapWhole(spool, input.text)) return 0;
            if (const int error = ReadBack(*spool, text)) return error;
            input.text = std::move(text);
            return 0;
        }
    }
    if (const int error = ReadAll(file, text, progress, limit, input.cut_after_table)) return error;
    input.text = std::move(text);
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
    OpenMemoFile(input.memo_file);
    ReadDbaseCodePageFile(path, input.code_page_file);
}

}  // namespace

void ReadDbaseCodePageFile(const std::string& table_path, SideFile& file) {
    file.names = DbaseSideFileNames(table_path, ".cpg");
    ReadCodePageFile(file);
}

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
    progress.Begin("reading", file.KnownSize());
    int code = 0;
    if (file.KnownSize() == 0) {
        code = SpoolOrRead(file, input, progress, limit);
    } else if (!MapRegular(file, input.text, progress)) {
        std::string text;
        code = ReadAll(file, text, progress, limit, input.cut_after_table);
        input.text = std::move(text);
    }
    if (code != 0) {
        error = "cannot read " + input.name + ": " + sys::ErrorText(code);
        return false;
    }
    input.holds_nul = HoldsNulIn(input.text);
    if (input.kind == InputKind::kDbase && !standard_input) ReadDbaseSideFiles(path, input);
    return true;
}

}  // namespace dbfmt_cli
