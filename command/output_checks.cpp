#include "output_checks.h"

#include <vector>

#include "input/dbase/dbase_memo.h"
#include "system/system.h"

namespace dbfmt_cli {

namespace {

const char* OptionOf(OutputKind kind) {
    switch (kind) {
        case OutputKind::kDbase:
            return "--dbf";
        case OutputKind::kCommaSeparated:
            return "--csv";
        case OutputKind::kColumnAligned:
            break;
    }
    return "--txt";
}

// A file the run writes: an output, or the .cpg file beside a dBASE one.
struct WrittenFile {
    std::string path;
    std::string option;  // the output's option: --dbf, --csv or --txt
    std::string beside;  // for a .cpg file: the dBASE output it is written beside
};

std::vector<WrittenFile> WrittenFiles(const Options& options) {
    std::vector<WrittenFile> files;
    for (const OutputRequest& output : options.outputs) {
        const std::string option = OptionOf(output.kind);
        files.push_back({output.path, option, ""});
        if (output.kind == OutputKind::kDbase && output.path != "-")
            files.push_back({CodePageFilePath(output.path), option, output.path});
    }
    return files;
}

// A file the run reads, which no output may be: the input, the template,
// and the files a dBASE reader takes from beside them.
struct ReadFile {
    std::string path;
    std::string what;  // "the input file", "the memo file of the input t.dbf"
};

// The memo file (under the names of both kinds: the header, not read yet,
// tells which) and the .cpg file beside a dBASE table, under the names a
// reader looks for.
void AddBesideFiles(const std::string& table, const std::string& whose, std::vector<ReadFile>& files) {
    for (const char* extension : {".dbt", ".fpt"}) {
        for (const std::string& name : DbaseSideFileNames(table, extension))
            files.push_back({name, "the memo file of " + whose});
    }
    for (const std::string& name : DbaseSideFileNames(table, ".cpg"))
        files.push_back({name, "the .cpg file of " + whose});
}

std::vector<ReadFile> ReadFiles(const Options& options) {
    std::vector<ReadFile> files;
    if (options.input != "-") {
        files.push_back({options.input, "the input file"});
        if (options.conversion.input_kind == InputKind::kDbase)
            AddBesideFiles(options.input, "the input " + options.input, files);
    }
    const std::string& layout = options.conversion.layout_template.path;
    if (!layout.empty()) {
        files.push_back({layout, "the template of --layout-from"});
        AddBesideFiles(layout, "the template " + layout + " of --layout-from", files);
    }
    return files;
}

bool SameIdentity(const std::string& a, const std::string& b) {
    if (a == b) return true;
    sys::FileIdentity first, second;
    return sys::Identify(a, first) == 0 && sys::Identify(b, second) == 0 && first == second;
}

bool IsStandardInput(const std::string& path) {
    sys::FileIdentity input, output;
    return sys::IdentifyStandardInput(input) == 0 && sys::Identify(path, output) == 0 && input == output;
}

// written is none of the files read: not by its device and inode (volume
// and index), nor by a name in the same folder that differs in the case
// of its letters alone, which is the same file where the file system
// folds case and the file a reader may take where it does not.
bool SparesTheReadFiles(const Options& options, const WrittenFile& written, std::string& error) {
    const std::string how = (written.beside.empty() ? ""
                                                    : ", which " + written.option + " " + written.beside +
                                                          " writes as its .cpg file") +
                            "; give " + written.option + " another file";
    for (const ReadFile& read : ReadFiles(options)) {
        if (!SameIdentity(written.path, read.path) && !sys::SameNameButCase(written.path, read.path))
            continue;
        error = written.path + " is " + read.what +
                (written.path == read.path ? "" : " (as " + read.path + ")") + how;
        return false;
    }
    if (options.input == "-" && IsStandardInput(written.path)) {
        error = written.path + " is the input file (standard input)" + how;
        return false;
    }
    return true;
}

}  // namespace

bool CheckOutputs(const Options& options, std::string& error) {
    if (options.outputs.empty() && !options.conversion.plan) {
        error = "nothing to write: give at least one of --dbf, --csv and --txt (or --plan)";
        return false;
    }
    const std::vector<WrittenFile> files = WrittenFiles(options);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string& path = files[i].path;
        if (path.empty()) {
            error = "an output file name is empty";
            return false;
        }
        if (path != "-" && !SparesTheReadFiles(options, files[i], error)) return false;
        for (std::size_t j = 0; j < i; ++j) {
            const std::string& other = files[j].path;
            if (WritesStandardOutput(path) && WritesStandardOutput(other)) {
                error = "standard output (-) is named for two outputs; one output at most goes there";
                return false;
            }
            if (path != "-" && other != "-" && SameIdentity(path, other)) {
                error = path == other ? path + " is named for two outputs"
                                      : path + " and " + other + " are the same file, named for two outputs";
                return false;
            }
        }
    }
    return true;
}

}  // namespace dbfmt_cli
