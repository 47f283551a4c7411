// The libFuzzer entry point for the dbfmt command's input path.  The first
// byte chooses options (--all-text, --join-lines, --null NA, --dbf checks,
// --encoding utf-8, --no-header); the rest is the CSV input.  The command's own steps
// build the table: CSV reading, missing values, type inference, value
// parsing, the table.  Then:
// - a refusal is clean: at least one message, each naming the input and
//   holding no NUL byte;
// - an accepted input has one record per row (the header's not counted,
//   without --no-header), and every value is one its field's type takes;
// - the comma-separated file written from the table, read back by the
//   command's reader, has the names and, for every row, the same cells
//   (texts byte for byte, quoted or not; numbers, dates, times and
//   logical values as the same values);
// - the command's reader reads the input and the file as a plain
//   byte-at-a-time reader does.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "command_checks.h"
#include "common/cells.h"
#include "conversion.h"
#include "encodings/code_pages.h"
#include "expected_values.h"
#include "input/csv/csv_reader.h"
#include "input/csv/dialect_sniffing.h"
#include "input/input_decoding.h"
#include "temp_files.h"
#include "values/value_parsing.h"

namespace {

using dbfmt_test::ReadFile;

using namespace dbfmt_cli;

const char* const kInputName = "fuzz.csv";

std::string ScratchFile() {
    static const std::string folder = [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/dbfmt-cli-fuzz-XXXXXX";
        if (mkdtemp(&pattern[0]) == nullptr) std::abort();
        return pattern;
    }();
    static const bool cleanup_registered = std::atexit([] {
                                               unlink((folder + "/table.csv").c_str());
                                               rmdir(folder.c_str());
                                           }) == 0;
    (void)cleanup_registered;
    return folder + "/table.csv";
}

// Every row of a CSV text as strings, the header included; false on a
// CSV error.
bool ReadRows(const std::string& text, std::vector<std::vector<std::string>>& rows,
              const CsvDialect& dialect = CsvDialect()) {
    CsvReader reader(text, dialect);
    Row row;
    for (;;) {
        const RowSource::Status status = reader.Next(row);
        if (status == RowSource::Status::kEnd) return true;
        if (status == RowSource::Status::kError) return false;
        rows.push_back(row.Cells());
    }
}

// The same rows read by a plain loop, a byte at a time, apart from the
// command's reader (which scans eight bytes a step and keeps views):
// quoted cells with doubled quotes, CR LF, LF or CR line ends, blank lines
// passed over, a UTF-8 byte-order mark skipped.  False where the text is
// no CSV (a quote not closed, text after a closing quote).
bool ReferenceRows(std::string_view text, std::vector<std::vector<std::string>>& rows) {
    std::size_t at = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    const auto line_end = [&](std::size_t i) {
        return i < text.size() && (text[i] == '\n' || text[i] == '\r');
    };
    const auto skip_line_end = [&] { at += text.compare(at, 2, "\r\n") == 0 ? 2 : 1; };
    for (;;) {
        while (line_end(at)) skip_line_end();
        if (at >= text.size()) return true;
        std::vector<std::string> row;
        for (;;) {
            std::string cell;
            if (text[at] == '"') {
                for (++at;; ++at) {
                    if (at >= text.size()) return false;
                    if (text[at] != '"') {
                        cell.push_back(text[at]);
                    } else if (at + 1 < text.size() && text[at + 1] == '"') {
                        cell.push_back('"');
                        ++at;
                    } else {
                        break;
                    }
                }
                ++at;
                if (at < text.size() && text[at] != ',' && !line_end(at)) return false;
            } else {
                while (at < text.size() && text[at] != ',' && !line_end(at)) cell.push_back(text[at++]);
            }
            row.push_back(cell);
            if (at >= text.size()) break;
            if (line_end(at)) {
                skip_line_end();
                break;
            }
            ++at;  // the comma
            if (at >= text.size() || line_end(at)) {
                row.emplace_back();
                if (at < text.size()) skip_line_end();
                break;
            }
        }
        rows.push_back(row);
    }
}

std::string JoinedLines(std::string_view text) {
    std::string joined;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        joined.push_back(text[i] == '\r' || text[i] == '\n' ? ' ' : text[i]);
    }
    return joined;
}

// A value cell of a typed field, as the command reads it: lines joined
// when asked, blanks around taken off.
std::string ValueText(const std::string& cell, bool join_lines) {
    return std::string(TrimBlanks(join_lines ? JoinedLines(cell) : cell));
}

// The written cell stands for the same value as the input's cell.
void CheckSameValue(char type, const std::string& cell, const std::string& written, bool join_lines,
                    int decimals) {
    const std::string text = ValueText(cell, join_lines);
    switch (type) {
        case 'C':
            FUZZ_CHECK(written == (join_lines ? JoinedLines(cell) : cell));
            return;
        case 'D':
        case 'T': {
            DateTimeText given{}, back{};
            const auto parse = [type](std::string_view value, DateTimeText& out) {
                return type == 'D' ? ParseDate(value, out) : ParseTime(value, out);
            };
            FUZZ_CHECK(parse(text, given).status == ParseStatus::kOk);
            FUZZ_CHECK(parse(written, back).status == ParseStatus::kOk);
            FUZZ_CHECK(given == back);
            return;
        }
        case 'L': {
            char given = 2, back = 3;
            FUZZ_CHECK(ParseLogical(text, given).status == ParseStatus::kOk);
            FUZZ_CHECK(ParseLogical(written, back).status == ParseStatus::kOk);
            FUZZ_CHECK(given == back);
            return;
        }
        default: {
            double given = 0, back = 0;
            FUZZ_CHECK(ParseNumber(text, given).status == ParseStatus::kOk);
            FUZZ_CHECK(IsNumber(text));
            // The table keeps 15 significant digits; the file shows them
            // with the column's decimals.
            const double stored = std::strtod(dbfmt_fuzz::StoredNumber(given, 15).c_str(), nullptr);
            FUZZ_CHECK(ParseNumber(written, back).status == ParseStatus::kOk);
            const double allowed = std::pow(10.0, -decimals) + std::fabs(stored) * 1e-11;
            FUZZ_CHECK(std::fabs(back - stored) <= allowed);
            return;
        }
    }
}

void CheckRefusal(const Problems& problems) {
    FUZZ_CHECK(!problems.messages.empty());
    for (const std::string& message : problems.messages) {
        FUZZ_CHECK(message.compare(0, std::strlen(kInputName), kInputName) == 0);
        FUZZ_CHECK(message.find('\0') == std::string::npos);
        FUZZ_CHECK(message.size() > std::strlen(kInputName) + 2);
    }
}

void CheckWrittenFile(dbfmt::WideTable& table, const std::vector<std::vector<std::string>>& input_rows,
                      const ConversionOptions& options) {
    const std::string path = ScratchFile();
    FUZZ_CHECK(table.WriteDelimited(path.c_str()) == DBFMT_OK);
    const std::string file = ReadFile(path);
    std::vector<std::vector<std::string>> written, reference;
    FUZZ_CHECK(ReadRows(file, written));
    FUZZ_CHECK(ReferenceRows(file, reference) && reference == written);
    FUZZ_CHECK(!written.empty());
    const std::size_t fields = table.fieldCount;
    FUZZ_CHECK(written[0].size() == fields);
    for (std::size_t j = 0; j < fields; ++j) FUZZ_CHECK(written[0][j] == table.fieldNames[j]);
    const MissingValues missing(options.null_texts);
    std::size_t at = 1;
    for (std::size_t r = options.dialect.no_header ? 0 : 1; r < input_rows.size(); ++r) {
        const std::vector<std::string>& row = input_rows[r];
        std::vector<std::string> expected(fields);
        for (std::size_t j = 0; j < fields; ++j) {
            const char type = table.fieldTypes[j];
            const bool is_missing = j >= row.size() || missing.IsMissing(row[j], type);
            if (!is_missing) expected[j] = row[j];
        }
        // Every row comes back, also a one-field row with a missing value,
        // which the comma-separated file writes as "".
        FUZZ_CHECK(at < written.size());
        const std::vector<std::string>& back = written[at++];
        FUZZ_CHECK(back.size() == fields);
        for (std::size_t j = 0; j < fields; ++j) {
            if (expected[j].empty() && (j >= row.size() || missing.IsMissing(row[j], table.fieldTypes[j]))) {
                FUZZ_CHECK(back[j].empty());
                continue;
            }
            CheckSameValue(table.fieldTypes[j], expected[j], back[j], options.join_lines,
                           table.fieldDecimals[j]);
        }
    }
    FUZZ_CHECK(at == written.size());
}

void Run(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    const std::uint8_t choice = data[0];
    ConversionOptions options;
    options.all_text = (choice & 1) != 0;
    options.join_lines = (choice & 2) != 0;
    if ((choice & 4) != 0) options.null_texts.push_back("NA");
    options.dbase_output = (choice & 8) != 0;
    if ((choice & 16) != 0) options.encoding = FindCodePage("utf-8");
    options.dialect.no_header = (choice & 32) != 0;
    // Most runs give the comma, so that the rows are held to the reference
    // reader's; the others judge the delimiter, or pass over comments.
    options.delimiter_given = (choice & 64) == 0;
    if ((choice & 128) != 0) options.dialect.comment = '#';

    InputText input;
    input.name = kInputName;
    input.text = std::string(reinterpret_cast<const char*>(data + 1), size - 1);
    input.holds_nul = std::string_view(input.text).find('\0') != std::string::npos;
    const std::string original(std::string_view(input.text));  // the table build ends text cells in place

    dbfmt::WideTable table;
    Problems problems;
    TableNotes notes;
    Progress progress;
    const BuildResult built = BuildTable(input, options, table, problems, notes, progress);
    FUZZ_CHECK(built != BuildResult::kNoMemory);
    if (built == BuildResult::kBadInput) {
        CheckRefusal(problems);
        return;
    }
    FUZZ_CHECK(problems.messages.empty());
    // UTF-16 is decoded before it is read: its rows are not the bytes'.
    if (StartsWithUtf16Mark(original)) return;
    CsvDialect dialect = options.dialect;
    if (!options.delimiter_given) dialect.delimiter = SniffDelimiter(original, options.dialect);
    std::vector<std::vector<std::string>> rows, reference;
    FUZZ_CHECK(ReadRows(original, rows, dialect));
    const bool plain = dialect.delimiter == ',' && dialect.comment == 0;
    FUZZ_CHECK(!plain || (ReferenceRows(original, reference) && reference == rows));
    FUZZ_CHECK(!rows.empty());
    // A header one cell short of the row below it leaves the first field
    // for row names, which the command names row_names.
    const std::size_t fields = static_cast<std::size_t>(table.fieldCount);
    const bool row_names = !options.dialect.no_header && rows[0].size() + 1 == fields && rows.size() > 1 &&
                           rows[1].size() == fields && std::strcmp(table.fieldNames[0], "row_names") == 0;
    FUZZ_CHECK(rows[0].size() == fields || row_names);
    FUZZ_CHECK(static_cast<std::size_t>(table.recordCount) ==
               rows.size() - (options.dialect.no_header ? 0 : 1));
    CheckWrittenFile(table, rows, options);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Run(data, size);
    return 0;
}
