#include "input/read_input.h"

#include <cstring>

#include "input/dbase/dbase_reader.h"
#include "system/system.h"

namespace dbfmt_cli {

namespace {

constexpr std::size_t kChunk = 1 << 20;

int ReadAll(sys::InputFile& file, std::string& text, Progress& progress) {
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
    for (;;) {
        if (used == text.size()) text.resize(used + (used / 2 > kChunk ? used / 2 : kChunk));
        const std::size_t room = text.size() - used;
        std::size_t got = 0;
        if (const int error = file.Read(&text[used], room < kChunk ? room : kChunk, got)) return error;
        if (got == 0) break;
        used += got;
        progress.Update(used);
    }
    text.resize(used);
    return 0;
}

// The first of the file's names that exists, read whole; one that exists
// but cannot be read keeps why.
void ReadSideFile(SideFile& file, Progress& progress) {
    for (const std::string& name : file.names) {
        sys::InputFile opened;
        const int code = opened.Open(name);
        if (code != 0 && sys::IsNotFound(code)) continue;
        file.path = name;
        if (code != 0) {
            file.error = sys::ErrorText(code);
        } else if (opened.IsDirectory()) {
            file.error = "it is a directory";
        } else if (const int read = ReadAll(opened, file.bytes, progress)) {
            file.error = sys::ErrorText(read);
        }
        return;
    }
}

// The memo file the header names (a header that cannot be read names
// none: the conversion refuses it) and the .cpg file.
void ReadDbaseSideFiles(const std::string& path, InputText& input, Progress& progress) {
    DbaseLayout layout;
    std::vector<DbaseWarning> warnings;
    DbaseError error;
    if (ReadDbaseLayout(input.text, layout, warnings, error))
        input.memo_file.names = DbaseMemoFileNames(path, layout.memo_kind);
    ReadSideFile(input.memo_file, progress);
    ReadDbaseCodePageFile(path, input.code_page_file, progress);
}

}  // namespace

void ReadDbaseCodePageFile(const std::string& table_path, SideFile& file, Progress& progress) {
    file.names = DbaseSideFileNames(table_path, ".cpg");
    ReadSideFile(file, progress);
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
    if (const int code = ReadAll(file, input.text, progress)) {
        error = "cannot read " + input.name + ": " + sys::ErrorText(code);
        return false;
    }
    input.holds_nul = std::memchr(input.text.data(), '\0', input.text.size()) != nullptr;
    if (input.kind == InputKind::kDbase && !standard_input) ReadDbaseSideFiles(path, input, progress);
    return true;
}

}  // namespace dbfmt_cli
