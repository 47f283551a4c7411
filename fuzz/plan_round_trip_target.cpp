// The libFuzzer entry point for the plan's round trip.  The first byte
// chooses options (--join-lines, --null NA, --encoding cp1252); the rest
// is the CSV input.  Where `--infer` converts it, the --schema value that
// its --plan prints (its last line, read back as the shell reads it),
// given back in place of --infer, is taken, and the two runs write the
// same dBASE, comma-separated and column-aligned files, byte for byte,
// through the command's own writes (the header's date fixed).  A text
// past 254 bytes, which the plan pins at C(254) and so cuts in the text
// files too, leaves the dBASE file alone to compare.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "command_checks.h"
#include "command_line.h"
#include "conversion.h"
#include "conversion_plan.h"
#include "output/output_files.h"
#include "output_settings.h"
#include "shell_words.h"
#include "temp_files.h"

namespace {

using namespace dbfmt_cli;

const char* const kInputName = "fuzz.csv";
const char* const kKinds[] = {"dbf", "csv", "txt", "cpg"};

const std::string& ScratchFolder() {
    static const std::string folder = [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/dbfmt-plan-fuzz-XXXXXX";
        if (mkdtemp(&pattern[0]) == nullptr) std::abort();
        return pattern;
    }();
    static const bool cleanup_registered = std::atexit([] {
                                               for (const char* run : {"a", "b"}) {
                                                   for (const char* kind : kKinds)
                                                       unlink((folder + "/" + run + "." + kind).c_str());
                                               }
                                               rmdir(folder.c_str());
                                           }) == 0;
    (void)cleanup_registered;
    return folder;
}

struct Run {
    dbfmt::WideTable table;
    TableNotes notes;
    Problems problems;
};

// Options from the command line, as a run takes them.
Options Parsed(const std::vector<std::string>& words) {
    std::vector<const char*> argv{"dbfmt", "convert", kInputName};
    for (const std::string& word : words) argv.push_back(word.c_str());
    Options options;
    std::string error;
    FUZZ_CHECK(ParseCommandLine(static_cast<int>(argv.size()), argv.data(), options, error));
    FUZZ_CHECK(HeaderDateFromEpoch("1700000000", options.date, error));
    return options;
}

BuildResult Build(const std::string& text, const Options& options, Run& run) {
    InputText input;
    input.name = kInputName;
    input.text = text;
    input.holds_nul = std::string_view(input.text).find('\0') != std::string::npos;
    Progress progress;
    return BuildTable(input, options.conversion, run.table, run.problems, run.notes, progress);
}

void Write(Run& run, Options& options, const char* name) {
    const std::string base = ScratchFolder() + "/" + name + ".";
    options.outputs = {{OutputKind::kDbase, base + "dbf"},
                       {OutputKind::kCommaSeparated, base + "csv"},
                       {OutputKind::kColumnAligned, base + "txt"}};
    unlink((base + "cpg").c_str());
    Progress progress;
    WriteFailure failure;
    FUZZ_CHECK(WriteOutputs(run.table, options.outputs, SettingsOf(options, run.notes), progress, failure));
}

bool HoldsLongText(const dbfmt::WideTable& table) {
    for (int i = 0; i < table.fieldCount; ++i) {
        if (table.fieldTypes[i] == 'C' && table.fieldWidths[i] > DBASE_FIELD_MAX) return true;
    }
    return false;
}

void RunInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    const std::uint8_t choice = data[0];
    std::vector<std::string> words{"--dbf", "x.dbf"};
    if ((choice & 1) != 0) words.push_back("--join-lines");
    if ((choice & 2) != 0) words.insert(words.end(), {"--null", "NA"});
    if ((choice & 4) != 0) words.insert(words.end(), {"--encoding", "cp1252"});
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    std::vector<std::string> inferred = words;
    inferred.push_back("--infer");
    Options infer = Parsed(inferred);
    Run first;
    if (Build(text, infer, first) != BuildResult::kOk) return;
    const std::string plan = DescribePlan(first.table, first.notes, infer.conversion.encoding);
    std::string schema;
    FUZZ_CHECK(dbfmt_fuzz::PlanSchema(plan, schema));

    std::vector<std::string> pinned = words;
    pinned.insert(pinned.end(), {"--schema", schema});
    Options again = Parsed(pinned);
    Run second;
    FUZZ_CHECK(Build(text, again, second) == BuildResult::kOk);
    Write(first, infer, "a");
    Write(second, again, "b");
    const bool dbase_alone = HoldsLongText(first.table);
    for (const char* kind : kKinds) {
        const std::string a = ScratchFolder() + "/a." + kind, b = ScratchFolder() + "/b." + kind;
        FUZZ_CHECK((access(a.c_str(), F_OK) == 0) == (access(b.c_str(), F_OK) == 0));
        if (access(a.c_str(), F_OK) != 0 || (dbase_alone && std::string(kind) != "dbf")) continue;
        FUZZ_CHECK(dbfmt_test::ReadFile(a) == dbfmt_test::ReadFile(b));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RunInput(data, size);
    return 0;
}
