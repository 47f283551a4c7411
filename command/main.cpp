// dbfmt: converts a CSV file or a dBASE table into a dBASE III table, a
// comma-separated file and a column-aligned text file, through the dbfmt
// library.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "command_line.h"
#include "common/progress.h"
#include "common/shown_text.h"
#include "common/warning_lines.h"
#include "conversion.h"
#include "conversion_plan.h"
#include "dbfmt.h"
#include "input/read_input.h"
#include "layout/layout.h"
#include "output/dbase_size.h"
#include "output/output_files.h"
#include "output_settings.h"
#include "system/system.h"
#include "table/wide_table.h"

namespace {

using namespace dbfmt_cli;

enum ExitStatus { kDone = 0, kBadInput = 1, kBadUsage = 2, kCannotWrite = 3 };

constexpr std::int32_t kRecordsNotReleased = 100000;

// A run converts the rows twice: once for the figures, warnings and
// notes, keeping no record, and again as the files are written, a part of
// the table at a time.  --plan needs the first pass alone.  DBFMT_TABLE_PATH=1 (for
// the tests that compare the two, and documented as such in
// docs/checks.md) makes the run hold the whole table and write it then,
// as the library's hosts do.
bool TablePathAsked() {
    const char* table_path = std::getenv("DBFMT_TABLE_PATH");
    return table_path != nullptr && std::string(table_path) == "1";
}

// The parts of the streamed records, for the tests that compare parts of
// a few records and any number of threads with the whole table
// (docs/checks.md): DBFMT_PART_RECORDS, the records of a part, and
// DBFMT_PART_WORKERS, the threads that convert them; a value that is no
// number from 1 to the most is passed over.
void SetPartsForTests(ConversionOptions& conversion) {
    const auto number = [](const char* name, long most, long& value) {
        const char* text = std::getenv(name);
        if (text == nullptr) return false;
        char* end = nullptr;
        value = std::strtol(text, &end, 10);
        return end != text && *end == '\0' && value >= 1 && value <= most;
    };
    long value = 0;
    if (number("DBFMT_PART_RECORDS", 1000000, value))
        conversion.records_per_part = static_cast<std::int32_t>(value);
    if (number("DBFMT_PART_WORKERS", 64, value)) conversion.part_workers = static_cast<unsigned>(value);
}

bool StreamsRecords(const Options& options) { return !options.conversion.plan && !TablePathAsked(); }

// Every message is printed through ShownText: the names and values of the
// input that it quotes reach the terminal with their control bytes escaped.
void Complain(const std::string& message) { std::fprintf(stderr, "dbfmt: %s\n", ShownText(message).c_str()); }

std::string Counted(long count, const char* noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

std::string OutputList(const std::vector<OutputRequest>& outputs) {
    std::string list;
    for (const OutputRequest& output : outputs) list += (list.empty() ? "" : ", ") + output.path;
    return list;
}

int TellWriteFailure(const WriteFailure& failure) {
    Complain(failure.error);
    for (const std::string& line : failure.aftermath) Complain(line);
    if (failure.aftermath.empty()) Complain("no file was written");
    return kCannotWrite;
}

// Whether what went to standard output reached it; else tells what did
// not, and why, followed by note.
bool StandardOutputWritten(const char* what, const char* note = "") {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    const int code = errno;
    Complain(std::string("cannot write ") + what + " to standard output: " +
             (code != 0 ? sys::ErrorText(code) : std::string("the write failed")) + note);
    return false;
}

// Writes the files, then the closing line (but with --quiet).
int WriteFiles(const Options& options, TableParts& parts, const dbfmt::WideTable& table, TableNotes& notes,
               Progress& progress, std::chrono::steady_clock::time_point started) {
    WriteFailure failure;
    if (!WriteOutputs(parts, options.outputs, SettingsOf(options, notes), progress, failure))
        return TellWriteFailure(failure);
    if (options.quiet) return kDone;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    // With a file on standard output, the summary goes with the messages.
    bool to_standard_output = false;
    for (const OutputRequest& output : options.outputs)
        to_standard_output |= WritesStandardOutput(output.path);
    // A dBASE input's deleted records, when it had any.
    const long deleted = static_cast<long>(notes.dbase.deleted);
    const std::string skipped = deleted == 0 ? "" : " (" + Counted(deleted, "deleted record") + " skipped)";
    std::fprintf(to_standard_output ? stderr : stdout, "%s, %s -> %s%s (%.2f s)\n",
                 Counted(static_cast<long>(parts.Records()), "record").c_str(),
                 Counted(table.fieldCount, "field").c_str(), ShownText(OutputList(options.outputs)).c_str(),
                 skipped.c_str(), took.count());
    // The files are in place, but a script that reads this line would miss it.
    if (!to_standard_output && !StandardOutputWritten("the closing line", " (the files are written)"))
        return kCannotWrite;
    return kDone;
}

// --plan: the run's own checks of the places of its files, which it does
// not write; its exit status is the run's.
int FinishPlan(const Options& options, TableNotes& notes) {
    WriteFailure failure;
    if (!CheckOutputPlaces(options.outputs, SettingsOf(options, notes), failure))
        return TellWriteFailure(failure);
    return StandardOutputWritten("the plan") ? kDone : kCannotWrite;
}

// options: a template's layout (--layout-from) is read into them.
int Convert(Options& options) {
    const auto started = std::chrono::steady_clock::now();
    Progress progress(!options.quiet);
    InputText input;
    input.kind = options.conversion.input_kind;
    std::string error;
    if ((options.conversion.layout_template.Given() && !ReadLayoutTemplate(options.conversion, error)) ||
        !ReadInput(options.input, input, error, progress)) {
        progress.Finish();
        Complain(error);
        Complain("no file was written");
        return kBadInput;
    }

    SetPartsForTests(options.conversion);
    dbfmt::WideTable table;
    Problems problems;
    TableNotes notes;
    std::unique_ptr<TableParts> parts;
    // The plan needs the figures alone: its one pass keeps no record, but
    // on the table path.
    options.conversion.records_in_parts = options.conversion.plan && !TablePathAsked();
    const BuildResult built =
        StreamsRecords(options)
            ? BuildInParts(input, options.conversion, table, problems, notes, progress, parts)
            : BuildTable(input, options.conversion, table, problems, notes, progress);
    progress.Finish();
    // How an option was read, before the errors it may explain.
    for (const std::string& note : notes.notes) Complain("note: " + note);
    for (const std::string& message : problems.messages) Complain(message);
    if (problems.stopped_early)
        Complain("stopped checking after " + std::to_string(problems.messages.size()) + " errors");
    if (built == BuildResult::kNoMemory) {
        Complain("out of memory while storing the records of " + input.name);
        Complain("no file was written");
        return kCannotWrite;
    }
    if (built != BuildResult::kOk) {
        Complain("no file was written");
        return kBadInput;
    }

    if (options.conversion.dbase_output) {
        std::string too_large =
            DbaseSizeWarning(DbaseFileSize(notes.records, table.fieldWidths, table.fieldCount));
        if (!too_large.empty()) notes.Warn(std::move(too_large));
    }
    for (const std::string& line : WarningLines(notes.warnings))
        std::fprintf(stderr, "%s%s\n", kWarningPrefix, ShownText(line).c_str());
    if (options.conversion.plan)
        std::fputs((DescribeInput(notes) + DescribePlan(table, notes, options.conversion.encoding)).c_str(),
                   stdout);
    if (options.strict && !notes.warnings.empty()) {
        Complain("--strict makes warnings errors");
        Complain("no file was written");
        return kBadInput;
    }
    if (options.conversion.plan) return FinishPlan(options, notes);

    WholeTable whole(table);
    const int written = WriteFiles(options, parts ? *parts : whole, table, notes, progress, started);
    if (written != kDone) return written;
    // Taking a large table apart block by block costs a tenth of the run;
    // the system takes the process's memory back at once.  Smaller tables
    // are released as usual, so that leak checks still see every block.
    if (table.recordCount >= kRecordsNotReleased) {
        std::fflush(nullptr);
        std::_Exit(kDone);
    }
    return kDone;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!ParseCommandLine(argc, argv, options, error)) {
        Complain(error);
        std::fprintf(stderr, "Try 'dbfmt --help'.\n");
        return kBadUsage;
    }
    switch (options.action) {
        case Options::Action::kHelp:
            std::fputs(HelpText().c_str(), stdout);
            return StandardOutputWritten("the help text") ? kDone : kCannotWrite;
        case Options::Action::kVersion:
            std::printf("dbfmt %s\n", DBFMT_VERSION_STRING);
            return StandardOutputWritten("the version") ? kDone : kCannotWrite;
        case Options::Action::kConvert:
            break;
    }
    sys::InstallInterruptHandlers();
    try {
        return Convert(options);
    } catch (const std::bad_alloc&) {
        sys::RemoveRegisteredFiles();
        Complain("out of memory");
        Complain("no file was written");
        return kCannotWrite;
    }
}
