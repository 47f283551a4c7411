// The libFuzzer entry point that holds the command's two ways of writing
// its files to each other: the streaming path (BuildInParts: a first pass
// settles the figures, then the rows are converted again a part at a time
// as the files are written) and the table path (BuildTable: the whole
// table filled, then written), which DBFMT_TABLE_PATH=1 chooses.
//
// In byte 0, bits 0-3 choose a set of options (kOptionSets), bit 4 adds
// the --schema that the plan of the same input and options prints (to a
// set without one), and bits 5-7 choose the records a part holds
// (kPartSizes): few, so that a small input makes several parts and the
// figures of a later part count.
// In byte 1, bits 0-1 choose the input: CSV text (the rest), a dBASE
// table that the command first makes of that CSV text, or a dBASE table's
// own bytes (the rest: the table's length in two bytes, little-endian,
// the table, then its memo file's bytes); bits 2-3 the outputs
// (kOutputSets), as the one walk over the records writes those asked.
//
// Each path reads the input from a scratch folder as the command does
// (ReadInput) and takes the command's steps after the build (the size
// warning, --strict); the two must end alike: the same result, the same
// notes, problems and warning lines, the same records, and the same
// dBASE, comma-separated and column-aligned files and .cpg file, byte for
// byte (the header's date fixed).  Any difference aborts.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "command_checks.h"
#include "command_line.h"
#include "common/warning_lines.h"
#include "conversion.h"
#include "conversion_plan.h"
#include "input/read_input.h"
#include "output/dbase_size.h"
#include "output/output_files.h"
#include "output_settings.h"
#include "shell_words.h"
#include "temp_files.h"

namespace {

using namespace dbfmt_cli;
namespace fs = std::filesystem;

// The option sets a run takes, each ended by a null: the plain run, then
// one of each kind the rows are read or written differently with.  Those
// of CSV text alone are bad usage with a dBASE input, which is then
// passed over.
const char* const kOptionSets[16][8] = {
    {nullptr},
    {"--all-text", nullptr},
    {"--no-header", nullptr},
    {"--delimiter", ";", nullptr},
    {"--decimal-comma", "--delimiter", ";", nullptr},
    {"--input-encoding", "cp1252", nullptr},
    {"--strict", nullptr},
    {"--select", "#1,#3-", nullptr},
    {"--encoding", "cp1252", "--substitute", "?", nullptr},
    {"--null", "NA", "--join-lines", nullptr},
    {"--text-dates", "iso", "--date-format", "DD.MM.YYYY", nullptr},
    {"--delimiter", ";", "--decimal-comma", "--thousands", ".", "--input-encoding", "cp1252", nullptr},
    {"--exclude", "#2", nullptr},
    {"--comment", "#", "--skip-lines", "1", nullptr},
    {"--delimiter", "whitespace", nullptr},
    {"--no-header", "--schema", "F1:N(17)", "--encoding", "utf-8", nullptr},
};

// 0: the command's own part size.
constexpr std::int32_t kPartSizes[8] = {1, 2, 3, 4, 7, 16, 100, 4096};

enum class Source { kCsv, kDbaseMade, kDbaseBytes };

// The outputs asked for: all three, the dBASE file alone, the two text
// files, the column-aligned file alone.
struct OutputSet {
    bool dbase, comma_separated, column_aligned;
};
constexpr OutputSet kOutputSets[4] = {
    {true, true, true}, {true, false, false}, {false, true, true}, {false, false, true}};

const char* const kOutputExtensions[] = {"dbf", "csv", "txt", "cpg"};

const fs::path& ScratchFolder() {
    static const fs::path folder = [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/dbfmt-stream-fuzz-XXXXXX";
        if (mkdtemp(&pattern[0]) == nullptr) std::abort();
        return fs::path(pattern);
    }();
    static const bool cleanup_registered = std::atexit([] {
                                               std::error_code ignored;
                                               fs::remove_all(folder, ignored);
                                           }) == 0;
    (void)cleanup_registered;
    return folder;
}

std::string Scratch(const std::string& name) { return (ScratchFolder() / name).string(); }

// Every file of the last input gone, so that none is read as a side file
// (a .cpg, a memo file) or compared as an output.
void EmptyScratchFolder() {
    for (const fs::directory_entry& entry : fs::directory_iterator(ScratchFolder())) fs::remove(entry.path());
}

void WriteScratch(const std::string& name, const std::string& bytes) {
    std::ofstream out(Scratch(name), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    FUZZ_CHECK(out.good());
}

// Options from the command line, as a run takes them, with the outputs
// in the scratch folder and the header's date fixed; false where the
// command refuses the words (a CSV option for a dBASE input).
bool Parsed(const std::string& input, const std::vector<std::string>& words, OutputSet outputs,
            Options& options) {
    std::vector<const char*> argv{"dbfmt", "convert", input.c_str()};
    for (const std::string& word : words) argv.push_back(word.c_str());
    const std::string dbase = Scratch("out.dbf"), csv = Scratch("out.csv"), txt = Scratch("out.txt");
    if (outputs.dbase) argv.insert(argv.end(), {"--dbf", dbase.c_str()});
    if (outputs.comma_separated) argv.insert(argv.end(), {"--csv", csv.c_str()});
    if (outputs.column_aligned) argv.insert(argv.end(), {"--txt", txt.c_str()});
    std::string error;
    if (!ParseCommandLine(static_cast<int>(argv.size()), argv.data(), options, error)) return false;
    FUZZ_CHECK(HeaderDateFromEpoch("1700000000", options.date, error));
    return true;
}

bool ReadInputFile(const std::string& path, const Options& options, InputText& input) {
    input.kind = options.conversion.input_kind;
    std::string error;
    Progress progress(false);
    return ReadInput(path, input, error, progress);
}

// What a run ends with, as the command prints and writes it.
struct Outcome {
    bool read = false;
    BuildResult built = BuildResult::kBadInput;
    std::vector<std::string> notes;
    std::vector<std::string> problems;
    bool stopped_early = false;
    std::vector<std::string> warning_lines;
    bool strict_refused = false;
    std::uint64_t records = 0;
    std::size_t deleted = 0;  // a dBASE input's, which the closing line counts
    bool written = false;
    std::string write_error;
    std::vector<std::string> files;  // by kOutputExtensions; "absent" for none
};

// One run of the command's steps after the options were read (main.cpp's
// Convert), down one path; the outputs read back and removed.
Outcome RunPath(const std::string& input_path, const Options& given, bool streamed) {
    Options options = given;
    Outcome outcome;
    InputText input;
    outcome.read = ReadInputFile(input_path, options, input);
    if (!outcome.read) return outcome;
    dbfmt::WideTable table;
    Problems problems;
    TableNotes notes;
    Progress progress(false);
    std::unique_ptr<TableParts> parts;
    outcome.built = streamed
                        ? BuildInParts(input, options.conversion, table, problems, notes, progress, parts)
                        : BuildTable(input, options.conversion, table, problems, notes, progress);
    FUZZ_CHECK(outcome.built != BuildResult::kNoMemory);
    outcome.notes = notes.notes;
    outcome.problems = problems.messages;
    outcome.stopped_early = problems.stopped_early;
    if (outcome.built != BuildResult::kOk) return outcome;
    FUZZ_CHECK(streamed == (parts != nullptr));
    if (options.conversion.dbase_output) {
        std::string too_large =
            DbaseSizeWarning(DbaseFileSize(notes.records, table.fieldWidths, table.fieldCount));
        if (!too_large.empty()) notes.Warn(std::move(too_large));
    }
    outcome.warning_lines = WarningLines(notes.warnings);
    outcome.strict_refused = options.strict && !notes.warnings.empty();
    if (outcome.strict_refused) return outcome;
    WholeTable whole(table);
    TableParts& written = parts ? *parts : whole;
    WriteFailure failure;
    outcome.written = WriteOutputs(written, options.outputs, SettingsOf(options, notes), progress, failure);
    outcome.write_error = failure.error;
    outcome.records = written.Records();
    outcome.deleted = notes.dbase.deleted;
    for (const char* extension : kOutputExtensions) {
        const std::string path = Scratch(std::string("out.") + extension);
        std::error_code error;
        const bool exists = fs::exists(path, error);
        outcome.files.push_back(exists ? dbfmt_test::ReadFile(path) : "absent");
        if (exists) fs::remove(path);
    }
    return outcome;
}

// The --schema that the plan of the input under words prints, or empty
// where the input is refused.
std::string PlannedSchema(const std::string& input_path, const std::vector<std::string>& words,
                          OutputSet outputs) {
    Options options;
    FUZZ_CHECK(Parsed(input_path, words, outputs, options));
    InputText input;
    if (!ReadInputFile(input_path, options, input)) return "";
    dbfmt::WideTable table;
    Problems problems;
    TableNotes notes;
    Progress progress(false);
    if (BuildTable(input, options.conversion, table, problems, notes, progress) != BuildResult::kOk)
        return "";
    std::string schema;
    FUZZ_CHECK(dbfmt_fuzz::PlanSchema(DescribePlan(table, notes, options.conversion.encoding), schema));
    return schema;
}

// The dBASE table that the command makes of the CSV text, as a run with
// --dbf alone writes it (its .cpg beside it); false where it refuses it.
bool MakeDbaseInput(const std::string& text) {
    WriteScratch("made.csv", text);
    Options options;
    std::string error;
    const std::string dbase = Scratch("made.dbf"), csv = Scratch("made.csv");
    const char* const argv[] = {"dbfmt", "convert", csv.c_str(), "--dbf", dbase.c_str()};
    FUZZ_CHECK(ParseCommandLine(5, argv, options, error));
    FUZZ_CHECK(HeaderDateFromEpoch("1700000000", options.date, error));
    InputText input;
    if (!ReadInputFile(csv, options, input)) return false;
    dbfmt::WideTable table;
    Problems problems;
    TableNotes notes;
    Progress progress(false);
    if (BuildTable(input, options.conversion, table, problems, notes, progress) != BuildResult::kOk)
        return false;
    WriteFailure failure;
    return WriteOutputs(table, options.outputs, SettingsOf(options, notes), progress, failure);
}

// Puts the input in the scratch folder; its path, or empty when there is
// none to convert.
std::string PlaceInput(Source source, const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    switch (source) {
        case Source::kCsv:
            WriteScratch("in.csv", bytes);
            return Scratch("in.csv");
        case Source::kDbaseMade:
            return MakeDbaseInput(bytes) ? Scratch("made.dbf") : "";
        case Source::kDbaseBytes: {
            if (size < 2) return "";
            const std::size_t table_size = std::min<std::size_t>(data[0] | data[1] << 8, size - 2);
            WriteScratch("in.dbf", bytes.substr(2, table_size));
            const std::string memo = bytes.substr(2 + table_size);
            if (!memo.empty()) {
                WriteScratch("in.dbt", memo);
                WriteScratch("in.fpt", memo);
            }
            return Scratch("in.dbf");
        }
    }
    return "";
}

void RunInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return;
    const std::uint8_t choice = data[0];
    const Source source = (data[1] & 3) == 1   ? Source::kDbaseMade
                          : (data[1] & 3) == 2 ? Source::kDbaseBytes
                                               : Source::kCsv;
    EmptyScratchFolder();
    const std::string input_path = PlaceInput(source, data + 2, size - 2);
    if (input_path.empty()) return;

    std::vector<std::string> words;
    for (const char* const* word = kOptionSets[choice & 15]; *word != nullptr; ++word) words.push_back(*word);
    const OutputSet outputs = kOutputSets[(data[1] >> 2) & 3];
    Options options;
    if (!Parsed(input_path, words, outputs, options)) return;
    // A set that pins a field takes no other --schema.
    if ((choice & 16) != 0 && std::find(words.begin(), words.end(), "--schema") == words.end()) {
        const std::string schema = PlannedSchema(input_path, words, outputs);
        if (!schema.empty()) {
            words.insert(words.end(), {"--schema", schema});
            // The plan's --schema is one the same run takes.
            options = Options();
            FUZZ_CHECK(Parsed(input_path, words, outputs, options));
        }
    }
    options.conversion.records_per_part = kPartSizes[choice >> 5];

    const Outcome streamed = RunPath(input_path, options, true);
    const Outcome whole = RunPath(input_path, options, false);
    FUZZ_CHECK(streamed.read == whole.read);
    FUZZ_CHECK(streamed.built == whole.built);
    FUZZ_CHECK(streamed.notes == whole.notes);
    FUZZ_CHECK(streamed.problems == whole.problems);
    FUZZ_CHECK(streamed.stopped_early == whole.stopped_early);
    FUZZ_CHECK(streamed.warning_lines == whole.warning_lines);
    FUZZ_CHECK(streamed.strict_refused == whole.strict_refused);
    FUZZ_CHECK(streamed.records == whole.records);
    FUZZ_CHECK(streamed.deleted == whole.deleted);
    FUZZ_CHECK(streamed.written == whole.written);
    FUZZ_CHECK(streamed.write_error == whole.write_error);
    FUZZ_CHECK(streamed.files.size() == whole.files.size());
    for (std::size_t i = 0; i < whole.files.size(); ++i) FUZZ_CHECK(streamed.files[i] == whole.files[i]);
    // The table path writes what a run writes: a refusal there is a fault.
    FUZZ_CHECK(!whole.read || whole.built != BuildResult::kOk || whole.strict_refused || whole.written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RunInput(data, size);
    return 0;
}
