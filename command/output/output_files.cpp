#include "output/output_files.h"

#include <algorithm>

#include "output/output_pass.h"
#include "system/system.h"

namespace dbfmt_cli {

namespace {

// One file to put in place: written under temporary, then renamed over
// target (after links) or, for standard output and files that are no
// regular file, copied there.
struct Placement {
    std::string shown;  // the path as the user gave it
    std::string target;
    bool standard_output = false;
    int descriptor = -1;               // a path naming a descriptor (/dev/stdout, /dev/fd/N): written to it
    bool temporary_elsewhere = false;  // the temporary file is in the system's folder for them
    bool copied = false;               // standard output, a pipe, a terminal, a device
    bool direct = false;               // a pipe, a terminal, a device, written in the pass itself
    OutputKind kind = OutputKind::kCommaSeparated;
    std::string temporary;
    std::string backup;  // a second name of the old file while renames run
    bool existed = false;
    bool backup_is_link = false;
    bool remove = false;     // a file of an earlier run that this run removes (a stale .cpg)
    bool code_page = false;  // a dBASE file's .cpg, no output of its own
};

// In the results of undoing: the file was never replaced, nothing to undo.
constexpr int kNotReplaced = -1;

std::string Failure(const std::string& verb, const std::string& shown, int code) {
    if (code == DBFMT_NO_MEMORY) return "out of memory while writing " + shown;
    std::string message = verb + shown + ": " + ResultInWords(code);
    if (sys::IsDiskFull(code)) message += " (is the disk full?)";
    return message;
}

// A dBASE file whose header the command changes after the library wrote
// it cannot go straight into a pipe.
bool NeedsPatch(OutputKind kind, const OutputSettings& settings) {
    if (kind != OutputKind::kDbase) return false;
    return settings.language_driver != 0 || !settings.dbase_names.empty() || settings.date.given ||
           !settings.text_cuts.empty() || !settings.number_forms.empty();
}

int Prepare(const std::string& shown, bool patched, Placement& placement) {
    placement.shown = shown;
    placement.standard_output = shown == "-";
    placement.descriptor = placement.standard_output ? -1 : sys::OutputDescriptor(shown);
    if (placement.standard_output || placement.descriptor >= 0) {
        placement.copied = placement.temporary_elsewhere = true;
        return sys::CreateTemporaryFile(placement.temporary);
    }
    sys::PathInfo info;
    if (const int code = sys::Inspect(shown, info)) return code;
    if (info.exists && !info.regular) {
        placement.copied = true;
        placement.target = shown;
        // Written as it is, never replaced; through a temporary file only
        // when its bytes change after the library wrote them.
        placement.direct = !patched;
        placement.temporary_elsewhere = !placement.direct;
        return placement.direct ? 0 : sys::CreateTemporaryFile(placement.temporary);
    }
    if (const int code = sys::ResolveLinks(shown, placement.target)) return code;
    return sys::CreateTemporaryBeside(placement.target, placement.temporary);
}

void Discard(std::vector<Placement>& placements) {
    for (Placement& placement : placements) {
        if (placement.temporary.empty()) continue;
        sys::RemoveFile(placement.temporary);
        sys::UnregisterForRemoval(placement.temporary);
        placement.temporary.clear();
    }
}

// Keeps the old file under a second name, so that it can be put back.
int KeepOld(Placement& placement) {
    sys::PathInfo info;
    if (const int code = sys::Inspect(placement.target, info)) return code;
    placement.existed = info.exists;
    if (!info.exists) return 0;
    // A fresh name: created exclusively, then freed for the link, which
    // never follows or replaces what it finds there.
    if (const int code = sys::CreateTemporaryBeside(placement.target, placement.backup)) return code;
    sys::RemoveFile(placement.backup);
    if (sys::LinkFile(placement.target, placement.backup) == 0) {
        placement.backup_is_link = true;
        return 0;
    }
    // A file system without hard links: the old file moves aside.
    return sys::ReplaceFile(placement.target, placement.backup);
}

// Outputs that are no regular file, which cannot be renamed into place,
// written through a temporary file: copied there.
bool CopyToStreams(const std::vector<Placement>& placements, std::string& error) {
    // Bytes sent to a pipe cannot be taken back: they go once every file
    // is written, so that a failure before still leaves every file as it was.
    for (const Placement& placement : placements) {
        if (!placement.copied || placement.direct) continue;
        int code = 0;
        if (placement.standard_output) {
            code = sys::CopyFileToStandardOutput(placement.temporary);
        } else if (placement.descriptor >= 0) {
            code = sys::CopyFileToDescriptor(placement.temporary, placement.descriptor);
        } else {
            code = sys::CopyFileInto(placement.temporary, placement.target);
        }
        if (code != 0) {
            error = Failure("cannot write ", placement.standard_output ? "standard output" : placement.shown,
                            code);
            return false;
        }
    }
    return true;
}

// Undoes a placement's rename (or removal); 0 when the old state is back.
int PutBack(const Placement& placement) {
    if (placement.existed) return sys::ReplaceFile(placement.backup, placement.target);
    const int code = sys::RemoveFile(placement.target);
    return sys::IsNotFound(code) ? 0 : code;
}

// Tells, after a failed undo, what each file holds now; the old files
// that could not be put back stay under their backup names.
void DescribeAftermath(const std::vector<Placement>& placements, const std::vector<int>& undone,
                       int undo_error, std::vector<std::string>& aftermath) {
    for (std::size_t i = 0; i < placements.size(); ++i) {
        const Placement& placement = placements[i];
        if (placement.copied) continue;
        const std::string& shown = placement.shown;
        if (undone[i] == kNotReplaced || (undone[i] == 0 && placement.existed)) {
            aftermath.push_back(shown + " is unchanged");
        } else if (undone[i] == 0) {
            aftermath.push_back(shown + " is removed again (it did not exist)");
        } else if (!placement.existed) {
            aftermath.push_back(shown +
                                " is a new file (there was none before): " + sys::ErrorText(undone[i]));
        } else {
            aftermath.push_back(shown + (placement.remove ? " is removed" : " is the new file") +
                                "; its old contents are kept in " + placement.backup);
        }
    }
    aftermath.push_back("the old files could not all be put back (" + sys::ErrorText(undo_error) +
                        "): rename each kept file back to undo the run");
}

// Puts one file in place: the old one kept under a backup name first.
int Place(Placement& placement) {
    if (const int code = KeepOld(placement)) return code;
    if (placement.remove) return placement.existed ? sys::RemoveFile(placement.target) : 0;
    // The new file keeps what the old one was given: its mode, its owner.
    if (placement.existed) {
        if (const int code = sys::CopyModeAndOwner(placement.backup, placement.temporary)) return code;
    }
    return sys::ReplaceFile(placement.temporary, placement.target);
}

// The renames, all or nothing; run while interrupts are held.  When one
// fails, those before it are undone; an old file that cannot be put back
// keeps its backup name, never removed, and aftermath tells where it is.
bool PutInPlace(std::vector<Placement>& placements, std::string& error, std::vector<std::string>& aftermath) {
    std::size_t done = 0;
    int code = 0;
    for (; done < placements.size(); ++done) {
        Placement& placement = placements[done];
        if (placement.copied) continue;
        code = Place(placement);
        if (code != 0) break;
        if (!placement.temporary.empty()) sys::UnregisterForRemoval(placement.temporary);
        placement.temporary.clear();
    }
    std::vector<int> undone(placements.size(), kNotReplaced);
    int undo_error = 0;
    if (code != 0) {
        error = Failure("cannot write ", placements[done].shown, code);
        // The failing one is unchanged, unless its old file was moved aside.
        if (!placements[done].backup.empty() && !placements[done].backup_is_link)
            undone[done] = PutBack(placements[done]);
        for (std::size_t i = 0; i < done; ++i) {
            if (!placements[i].copied) undone[i] = PutBack(placements[i]);
        }
        for (std::size_t i = 0; i <= done && undo_error == 0; ++i) {
            if (undone[i] != kNotReplaced) undo_error = undone[i];
        }
        if (undo_error != 0) DescribeAftermath(placements, undone, undo_error, aftermath);
    }
    for (std::size_t i = 0; i < placements.size(); ++i) {
        const Placement& placement = placements[i];
        if (placement.backup.empty()) continue;
        const bool needed = undone[i] != 0 && undone[i] != kNotReplaced && placement.existed;
        if (!needed) sys::RemoveFile(placement.backup);
        sys::UnregisterForRemoval(placement.backup);
    }
    return code == 0;
}

// GIS programs read the code page of a dBASE file's texts from a .cpg
// file beside it: the one of --encoding, else UTF-8 when the texts hold
// UTF-8 beyond ASCII.  With neither, a .cpg of an earlier run would tell a
// code page the new file does not have: it is removed with the renames.
bool AddCodePageFile(const std::string& dbase_path, const OutputSettings& settings, bool write,
                     std::vector<Placement>& placements, std::string& error) {
    const char* text = settings.encoding != nullptr ? settings.encoding->cpg_text
                       : settings.utf8_texts        ? "UTF-8"
                                                    : nullptr;
    const std::string path = CodePageFilePath(dbase_path);
    sys::PathInfo info;
    if (const int code = sys::Inspect(path, info)) {
        error = Failure("cannot open ", path, code);
        return false;
    }
    if (text == nullptr && !info.regular) return true;
    if (info.exists && !info.regular) {
        error = "cannot write " + path + ": it is " +
                (info.directory ? "a directory" : "not a regular file") + "; the .cpg file beside " +
                dbase_path + " must be a regular file";
        return false;
    }
    placements.emplace_back();
    Placement& cpg = placements.back();
    cpg.shown = path;
    cpg.code_page = true;
    if (text == nullptr) {
        cpg.remove = true;
        if (const int code = sys::ResolveLinks(path, cpg.target)) {
            error = Failure("cannot open ", path, code);
            return false;
        }
        return true;
    }
    int code = Prepare(path, false, cpg);
    if (code == 0 && write) code = sys::WriteWholeFile(cpg.temporary, text);
    if (code != 0) error = Failure("cannot write ", path, code);
    return code == 0;
}

// A folder in the way would only show when the finished file is renamed,
// after other files were put in place.
bool NoFolderInTheWay(const std::vector<OutputRequest>& outputs, std::string& error) {
    for (const OutputRequest& output : outputs) {
        sys::PathInfo info;
        if (output.path != "-" && sys::Inspect(output.path, info) == 0 && info.directory) {
            error = "cannot open " + output.path + ": Is a directory";
            return false;
        }
    }
    return true;
}

std::string NoTemporaryFile(int code) {
    return "cannot create a temporary file in " + sys::TemporaryFolder() + ": " + sys::ErrorText(code) +
           "; set " + sys::TemporaryFolderVariable() + " to an existing folder";
}

// The placement of one output, its temporary file made; on a failure the
// error names the file or the folder of temporary files.
bool PrepareOutput(const OutputRequest& output, const OutputSettings& settings, Placement& placement,
                   std::string& error) {
    placement.kind = output.kind;
    const int code = Prepare(output.path, NeedsPatch(output.kind, settings), placement);
    if (code == 0) return true;
    error =
        placement.temporary_elsewhere ? NoTemporaryFile(code) : Failure("cannot open ", output.path, code);
    return false;
}

// A pipe or a terminal is written as it is only when it is the run's one
// kind of file; beside files put in place, it goes through a temporary
// file, copied there once every file is written, so that a failure of any
// file sends it nothing.
bool PipesThroughTemporaries(std::vector<Placement>& placements, std::string& error) {
    const bool all_direct =
        std::all_of(placements.begin(), placements.end(), [](const Placement& p) { return p.direct; });
    if (all_direct) return true;
    for (Placement& placement : placements) {
        if (!placement.direct) continue;
        placement.direct = false;
        placement.temporary_elsewhere = true;
        if (const int code = sys::CreateTemporaryFile(placement.temporary)) {
            error = NoTemporaryFile(code);
            return false;
        }
    }
    return true;
}

// Every output's placement and temporary file, and each dBASE file's
// .cpg (its temporary file written when write_code_pages).
bool PrepareEveryOutput(const std::vector<OutputRequest>& outputs, const OutputSettings& settings,
                        bool write_code_pages, std::vector<Placement>& placements, std::string& error) {
    placements.reserve(2 * outputs.size());
    for (const OutputRequest& output : outputs) {
        placements.emplace_back();
        if (!PrepareOutput(output, settings, placements.back(), error)) return false;
        if (output.kind == OutputKind::kDbase && !placements.back().copied &&
            !AddCodePageFile(output.path, settings, write_code_pages, placements, error))
            return false;
    }
    return PipesThroughTemporaries(placements, error);
}

std::string ShownName(const Placement& placement) {
    return placement.standard_output ? "standard output" : placement.shown;
}

// Every output written in one pass over the parts (output_pass.h), and
// the dBASE files' headers patched; one progress line names them all.
bool WriteInPlaces(TableParts& parts, const std::vector<Placement>& placements,
                   const OutputSettings& settings, Progress& progress, std::string& error) {
    std::vector<PassFile> files;
    std::vector<const Placement*> written;
    std::string names;
    for (const Placement& placement : placements) {
        if (placement.code_page) continue;
        files.push_back({placement.kind, placement.direct ? placement.target : placement.temporary,
                         placement.direct ? Lines::kFlushed : Lines::kBuffered});
        written.push_back(&placement);
        names += (names.empty() ? "" : ", ") + ShownName(placement);
    }
    progress.BeginWriting(names);
    std::size_t failed = 0;
    std::int32_t code = WriteInOnePass(parts, files, settings, failed);
    for (std::size_t i = 0; code == DBFMT_OK && i < files.size(); ++i) {
        if (files[i].kind != OutputKind::kDbase || written[i]->direct) continue;
        code = PatchDbaseFile(files[i].path, settings.language_driver, settings.dbase_names, settings.date,
                              settings.text_cuts, settings.number_forms);
        failed = i;
    }
    progress.EndWriting();
    if (code != DBFMT_OK) error = Failure("cannot write ", ShownName(*written[failed]), code);
    return code == DBFMT_OK;
}

}  // namespace

bool WritesStandardOutput(const std::string& path) { return path == "-" || sys::OutputDescriptor(path) == 1; }

std::string CodePageFilePath(const std::string& dbase_path) {
    const std::size_t slash = dbase_path.find_last_of("/\\");
    const std::size_t dot = dbase_path.rfind('.');
    const bool has_extension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    return (has_extension ? dbase_path.substr(0, dot) : dbase_path) + ".cpg";
}

std::string ResultInWords(std::int32_t result) {
    switch (result) {
        case DBFMT_OK:
            return "done";
        case DBFMT_NO_MEMORY:
            return "out of memory";
        case DBFMT_INVALID:
            return "the table has no fields";
        case DBFMT_TOO_MANY_FIELDS:
            return "more than 64 fields";
        case DBFMT_NAME_TRUNCATED:
            return "a field name longer than 256 bytes";
        default:
            return sys::ErrorText(result);
    }
}

bool WriteOutputs(dbfmt::WideTable& table, const std::vector<OutputRequest>& outputs,
                  const OutputSettings& settings, Progress& progress, WriteFailure& failure) {
    WholeTable parts(table);
    return WriteOutputs(parts, outputs, settings, progress, failure);
}

bool WriteOutputs(TableParts& parts, const std::vector<OutputRequest>& outputs,
                  const OutputSettings& settings, Progress& progress, WriteFailure& failure) {
    std::string& error = failure.error;
    if (!NoFolderInTheWay(outputs, error)) return false;
    std::vector<Placement> placements;
    // An interrupt while a pipe or FIFO waits for its reader still ends the
    // run; one during the renames waits until they are done or undone.
    if (!PrepareEveryOutput(outputs, settings, true, placements, error) ||
        !WriteInPlaces(parts, placements, settings, progress, error) || !CopyToStreams(placements, error)) {
        Discard(placements);
        return false;
    }
    sys::HoldInterrupts();
    const bool committed = PutInPlace(placements, error, failure.aftermath);
    Discard(placements);
    sys::ReleaseInterrupts();
    return committed;
}

bool CheckOutputPlaces(const std::vector<OutputRequest>& outputs, const OutputSettings& settings,
                       WriteFailure& failure) {
    std::string& error = failure.error;
    if (!NoFolderInTheWay(outputs, error)) return false;
    std::vector<Placement> placements;
    const bool placed = PrepareEveryOutput(outputs, settings, false, placements, error);
    Discard(placements);
    return placed;
}

}  // namespace dbfmt_cli
