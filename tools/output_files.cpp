#include "output_files.h"

#include <cstdio>

#include "system.h"

namespace dbfmt_cli {

namespace {

std::int32_t WriteOne(DbFormatter& table, OutputKind kind, const char* path) {
    switch (kind) {
        case OutputKind::kDbase:
            return table.WriteDbase(path);
        case OutputKind::kDelimited:
            return table.WriteDelimited(path);
        case OutputKind::kColumns:
            return table.WriteColumns(path);
    }
    return DBFMT_INVALID;
}

// The library does not see errors while writing; a dBASE file's header
// tells its size, so a short file (a full disk) shows here.
bool CheckDbaseSize(const DbFormatter& table, const std::string& written, const std::string& shown,
                    std::string& error) {
    unsigned char header[12] = {};
    sys::InputFile file;
    std::size_t got = 0;
    int code = file.Open(written);
    if (code == 0) code = file.Read(reinterpret_cast<char*>(header), sizeof header, got);
    if (code != 0) {
        error = "cannot check " + shown + ": " + sys::ErrorText(code);
        return false;
    }
    const std::uint64_t record_length = header[10] | (header[11] << 8);
    const std::uint64_t expected = 34 + 32 * std::uint64_t{table.fieldCount} +
                                   record_length * static_cast<std::uint64_t>(table.recordCount);
    const std::uint64_t actual = file.KnownSize();
    if (got == sizeof header && actual == expected) return true;
    error = "cannot write " + shown + ": the file holds " + std::to_string(actual) + " bytes of the " +
            (got == sizeof header ? std::to_string(expected) + " " : std::string()) +
            "its header promises (is the disk full?)";
    return false;
}

// Removes the temporary files written so far.
void Discard(const std::vector<std::string>& temporaries) {
    for (const std::string& path : temporaries) {
        sys::RemoveFile(path);
        sys::UnregisterForRemoval(path);
    }
}

}  // namespace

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

bool WriteOutputs(DbFormatter& table, const std::vector<OutputRequest>& outputs, std::string& error) {
    // A directory in the way would only show when the finished file is
    // renamed, after other files were put in place.
    for (const OutputRequest& output : outputs) {
        sys::PathInfo info;
        if (sys::Inspect(output.path, info) == 0 && info.directory) {
            error = "cannot open " + output.path + ": Is a directory";
            return false;
        }
    }
    std::vector<std::string> temporaries;
    for (const OutputRequest& output : outputs) {
        std::string temporary;
        std::int32_t result = sys::CreateTemporaryBeside(output.path, temporary);
        if (result == 0) result = WriteOne(table, output.kind, temporary.c_str());
        if (result != DBFMT_OK) {
            // A file that could not be opened was not created; one that ran
            // out of memory holds a part and is removed with the others.
            temporaries.push_back(temporary);
            Discard(temporaries);
            const char* verb = result == DBFMT_NO_MEMORY ? "cannot write " : "cannot open ";
            error = verb + output.path + ": " + ResultInWords(result);
            return false;
        }
        temporaries.push_back(temporary);
        if (output.kind == OutputKind::kDbase && !CheckDbaseSize(table, temporary, output.path, error)) {
            Discard(temporaries);
            return false;
        }
    }
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (const int code = sys::ReplaceFile(temporaries[i], outputs[i].path)) {
            error = "cannot write " + outputs[i].path + ": " + sys::ErrorText(code);
            // Files renamed already stay: they are complete and correct.
            Discard(std::vector<std::string>(temporaries.begin() + static_cast<long>(i), temporaries.end()));
            return false;
        }
        sys::UnregisterForRemoval(temporaries[i]);
    }
    return true;
}

}  // namespace dbfmt_cli
