// The libFuzzer entry point for the command's dBASE reader.  The first two
// bytes (little-endian) are the length of the table; the table's bytes
// follow, then the memo file's.  Each is copied into a buffer of its exact
// size, so that a read past either end is one that AddressSanitizer sees.
// Then:
// - a refusal of the layout has a message and an offset within the table
//   (or at its end);
// - an accepted layout has 1-255 fields that lie within the record, and
//   records that lie within the file;
// - every record reads, or is refused with a message naming its field
//   and an offset within the file it names; Next sees every record that
//   ReadRecord sees, deleted ones counted;
// - a cell's text is a view of its field's bytes (text, numbers, dates,
//   logicals), of the memo file (memos), or a text that means the stored
//   value: the same integer, currency amount, double or date and time,
//   read back here by other means than the reader's;
// - the command's own steps on the same bytes (BuildTable: the layout from
//   the descriptors, the code page, the records as rows, their values
//   converted) refuse cleanly, each message naming the table and printed
//   without a control byte, or fill a table of every record that is not deleted;
// - such a table is written, by the command's own output code, as the
//   three files into a scratch folder, and the dBASE file read back by
//   the reader holds the table's fields and records, each value the one
//   the comma-separated file written from the same table shows.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "command_checks.h"
#include "conversion.h"
#include "encodings/code_pages.h"
#include "input/csv/csv_reader.h"
#include "input/dbase/dbase_reader.h"
#include "output/output_files.h"
#include "temp_files.h"
#include "values/value_parsing.h"

namespace {

using namespace dbfmt_cli;
using dbfmt_fuzz::PrintsWithoutControls;

struct Bytes {
    explicit Bytes(const std::uint8_t* data, std::size_t size)
        : buffer(new char[size == 0 ? 1 : size]), size(size) {
        if (size != 0) std::memcpy(buffer.get(), data, size);
    }
    std::string_view view() const { return {buffer.get(), size}; }
    std::unique_ptr<char[]> buffer;
    std::size_t size;
};

bool Within(std::string_view part, std::string_view whole) {
    return part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size();
}

std::uint64_t StoredBits(std::string_view field) {
    std::uint64_t value = 0;
    for (std::size_t i = field.size(); i-- > 0;) value = value << 8 | static_cast<unsigned char>(field[i]);
    return value;
}

// The amount of "-123.4567" in ten-thousandths.
std::int64_t CurrencyBack(std::string_view text) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::size_t point = text.find('.');
    FUZZ_CHECK(point != std::string_view::npos && text.size() - point == 5);
    std::uint64_t magnitude = 0;
    for (char c : text.substr(negative ? 1 : 0)) {
        if (c == '.') continue;
        FUZZ_CHECK(c >= '0' && c <= '9');
        magnitude = magnitude * 10 + static_cast<unsigned>(c - '0');
    }
    return static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude);
}

// Days from 1970-01-01 of a Gregorian date (Hinnant's days_from_civil).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// "YYYY-MM-DDTHH:MM:SS", with ".mmm" after it where the milliseconds are
// not 0, stands for the stored day and milliseconds exactly.
void CheckDateTime(std::string_view text, std::string_view field) {
    const auto day = static_cast<std::uint32_t>(StoredBits(field.substr(0, 4)));
    const auto milliseconds = static_cast<std::uint32_t>(StoredBits(field.substr(4, 4)));
    if (text.substr(0, 11) == "julian day ") return;
    FUZZ_CHECK(text.size() == (milliseconds % 1000 == 0 ? 19u : 23u));
    FUZZ_CHECK(text[4] == '-' && text[7] == '-' && text[10] == 'T' && text[13] == ':');
    if (text.size() == 23) FUZZ_CHECK(text[19] == '.');
    const std::string t(text);
    const std::int64_t days =
        DaysFromCivil(std::atoi(t.substr(0, 4).c_str()), std::atoi(t.substr(5, 2).c_str()),
                      std::atoi(t.substr(8, 2).c_str()));
    const std::int64_t shown =
        (std::atoi(t.substr(11, 2).c_str()) * 3600 + std::atoi(t.substr(14, 2).c_str()) * 60 +
         std::atoi(t.substr(17, 2).c_str())) *
            std::int64_t{1000} +
        (text.size() == 23 ? std::atoi(t.substr(20, 3).c_str()) : 0);
    FUZZ_CHECK(milliseconds < 86400000);
    FUZZ_CHECK((days + 2440588) * 86400000 + shown ==
               static_cast<std::int64_t>(day) * 86400000 + static_cast<std::int64_t>(milliseconds));
}

void CheckMadeText(const DbaseField& field, std::string_view text, std::string_view stored) {
    switch (field.form) {
        case DbaseValueForm::kInteger:
            FUZZ_CHECK(std::strtoll(std::string(text).c_str(), nullptr, 10) ==
                       static_cast<std::int32_t>(StoredBits(stored)));
            return;
        case DbaseValueForm::kCurrency:
            FUZZ_CHECK(CurrencyBack(text) == static_cast<std::int64_t>(StoredBits(stored)));
            return;
        case DbaseValueForm::kDouble: {
            const std::uint64_t bits = StoredBits(stored);
            double value;
            std::memcpy(&value, &bits, sizeof value);
            const double back = std::strtod(std::string(text).c_str(), nullptr);
            FUZZ_CHECK(std::isnan(value) ? text == "nan" : back == value && text.size() <= 24);
            return;
        }
        case DbaseValueForm::kDateTime:
            CheckDateTime(text, stored);
            return;
        default:
            FUZZ_CHECK(false);
    }
}

void CheckCell(const DbaseField& field, const DbaseCell& cell, std::string_view stored,
               std::string_view memo) {
    if (cell.state != DbaseCellState::kValue) {
        FUZZ_CHECK(cell.text.empty());
        FUZZ_CHECK((cell.state == DbaseCellState::kNotRead) == (field.form == DbaseValueForm::kNotRead));
        return;
    }
    FUZZ_CHECK(!cell.text.empty());
    switch (field.form) {
        case DbaseValueForm::kText:
        case DbaseValueForm::kNumber:
        case DbaseValueForm::kDate:
            FUZZ_CHECK(Within(cell.text, stored));
            FUZZ_CHECK(cell.text.back() != ' ' && cell.text.back() != '\0');
            return;
        case DbaseValueForm::kLogical:
            FUZZ_CHECK(cell.text == "T" || cell.text == "F" ||
                       (cell.text.size() == 1 && Within(cell.text, stored)));
            return;
        case DbaseValueForm::kMemo:
            // Read into the record's buffer: the memo file's bytes somewhere.
            FUZZ_CHECK(memo.find(cell.text) != std::string_view::npos);
            return;
        default:
            CheckMadeText(field, cell.text, stored);
    }
}

void CheckLayout(const DbaseLayout& layout, std::string_view table) {
    FUZZ_CHECK(!layout.fields.empty() && layout.fields.size() <= 255);
    FUZZ_CHECK(layout.record_count <= layout.header_record_count);
    FUZZ_CHECK(layout.header_length <= table.size());
    FUZZ_CHECK(layout.record_count <= (table.size() - layout.header_length) / layout.record_length);
    for (const DbaseField& field : layout.fields) {
        FUZZ_CHECK(field.offset >= 1 && field.length >= 1);
        FUZZ_CHECK(field.offset + field.length <= layout.record_length);
        FUZZ_CHECK(!field.name.empty() && field.name.size() <= 11 &&
                   field.name.find('\0') == std::string::npos);
        FUZZ_CHECK(field.null_bit < static_cast<int>(layout.null_flags_length * 8));
    }
    FUZZ_CHECK(layout.null_flags_offset + layout.null_flags_length <= layout.record_length);
}

void CheckError(const DbaseError& error, std::string_view table, std::string_view memo) {
    FUZZ_CHECK(!error.message.empty() && PrintsWithoutControls(error.message));
    FUZZ_CHECK(error.offset <= (error.in_memo_file ? memo.size() : table.size()));
}

void ReadRecords(std::string_view table, std::string_view memo, const DbaseLayout& layout) {
    DbaseReader reader(table, layout, memo);
    DbaseRecord record;
    DbaseError error;
    std::size_t live = 0;
    for (std::size_t i = 0; i < layout.record_count; ++i) {
        if (!reader.ReadRecord(i, record, error)) {
            CheckError(error, table, memo);
            FUZZ_CHECK(error.message.rfind("field ", 0) == 0);
            return;  // Next would stop at the same record
        }
        FUZZ_CHECK(record.size() == layout.fields.size() && record.index == i);
        live += record.deleted ? 0 : 1;
        const std::string_view bytes = table.substr(record.offset, layout.record_length);
        for (std::size_t j = 0; j < record.size(); ++j) {
            const DbaseField& field = layout.fields[j];
            CheckCell(field, record.cell(j), bytes.substr(field.offset, field.length), memo);
        }
    }
    DbaseReader again(table, layout, memo);
    std::size_t seen = 0;
    while (again.Next(record, error) == DbaseReader::Status::kRecord) ++seen;
    FUZZ_CHECK(seen == live && again.deleted_count() == layout.record_count - live);
    FUZZ_CHECK(again.warnings().size() <= 2);  // an odd flag byte, a memo without its end mark
}

struct Counts {
    long live = -1;  // -1: the layout is refused
    long deleted = 0;
};

Counts CountRecords(std::string_view table, std::string_view memo, const DbaseLayout& layout) {
    DbaseReader reader(table, layout, memo);
    DbaseRecord record;
    DbaseError error;
    Counts counts;
    counts.live = 0;
    while (reader.Next(record, error) == DbaseReader::Status::kRecord) ++counts.live;
    counts.deleted = static_cast<long>(reader.deleted_count());
    return counts;
}

void CheckMessages(const std::vector<std::string>& messages, bool refusals) {
    for (const std::string& message : messages) {
        FUZZ_CHECK(PrintsWithoutControls(message));
        if (refusals) FUZZ_CHECK(message.compare(0, 8, "fuzz.dbf") == 0);
    }
}

// The scratch folder of the written files, made once and emptied at exit.
const std::string& ScratchFolder() {
    static const std::string folder = [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/dbfmt-dbase-fuzz-XXXXXX";
        if (mkdtemp(&pattern[0]) == nullptr) std::abort();
        return pattern;
    }();
    static const bool cleanup_registered =
        std::atexit([] {
            for (const char* name : {"/t.dbf", "/t.csv", "/t.txt", "/t.cpg"}) unlink((folder + name).c_str());
            rmdir(folder.c_str());
        }) == 0;
    (void)cleanup_registered;
    return folder;
}

std::string_view TrimmedEnd(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// The dBASE text holds the first 254 bytes of the text shown, cut at a
// whole UTF-8 character (up to 3 bytes fewer), without the blanks at its
// end: nothing (missing) when those are all blanks.
bool KeptText(std::string_view kept, std::string_view shown) {
    if (shown.size() <= 254) return kept == TrimmedEnd(shown);
    for (std::size_t cut = 251; cut <= 254; ++cut)
        if (kept == TrimmedEnd(shown.substr(0, cut))) return true;
    return false;
}

// The dBASE file's value is the one the comma-separated file shows.
void CheckSameValue(char type, int decimals, const DbaseCell& stored, const std::string& shown) {
    if (type == 'C') {
        FUZZ_CHECK(KeptText(stored.text, shown));
        return;
    }
    if (stored.state != DbaseCellState::kValue) {
        FUZZ_CHECK(shown.empty());
        return;
    }
    const std::string_view text = stored.text;
    switch (type) {
        case 'D':  // YYYYMMDD, shown as MM/DD/YYYY
            FUZZ_CHECK(text.size() == 8 && shown.size() == 10);
            FUZZ_CHECK(shown.substr(6, 4) == text.substr(0, 4) && shown.substr(0, 2) == text.substr(4, 2) &&
                       shown.substr(3, 2) == text.substr(6, 2));
            return;
        case 'L':
            FUZZ_CHECK(text == shown);
            return;
        default: {
            double in_dbase = 0, in_csv = 0;
            FUZZ_CHECK(ParseNumber(text, in_dbase).status == ParseStatus::kOk);
            FUZZ_CHECK(ParseNumber(shown, in_csv).status == ParseStatus::kOk);
            FUZZ_CHECK(std::fabs(in_dbase - in_csv) <= std::pow(10.0, -decimals) + std::fabs(in_csv) * 1e-11);
            return;
        }
    }
}

// The three files written as the command writes them, and the dBASE file
// read back against the table and the comma-separated file.
void WriteAndReadBack(dbfmt::WideTable& table, TableNotes& notes) {
    const std::string& folder = ScratchFolder();
    const std::vector<OutputRequest> outputs = {{OutputKind::kDbase, folder + "/t.dbf"},
                                                {OutputKind::kCommaSeparated, folder + "/t.csv"},
                                                {OutputKind::kColumnAligned, folder + "/t.txt"}};
    OutputSettings settings;
    if (notes.names_differ) settings.dbase_names = notes.dbase_names;
    settings.date.given = true;  // 2026-01-02, as the fixtures hold it
    settings.date.bytes[0] = 126;
    settings.date.bytes[1] = 1;
    settings.date.bytes[2] = 2;
    settings.text_cuts.swap(notes.text_cuts);
    settings.utf8_texts = notes.text_bytes == TextBytes::kUtf8;
    settings.text_widths = notes.text_widths;
    settings.number_forms.swap(notes.number_forms);
    Progress progress;
    WriteFailure failure;
    FUZZ_CHECK(WriteOutputs(table, outputs, settings, progress, failure));
    const std::string dbase = dbfmt_test::ReadFile(folder + "/t.dbf");
    const std::string csv = dbfmt_test::ReadFile(folder + "/t.csv");
    FUZZ_CHECK(!dbfmt_test::ReadFile(folder + "/t.txt").empty());
    DbaseLayout layout;
    std::vector<DbaseWarning> warnings;
    DbaseError error;
    FUZZ_CHECK(ReadDbaseLayout(dbase, layout, warnings, error));
    FUZZ_CHECK(warnings.empty());
    FUZZ_CHECK(layout.fields.size() == static_cast<std::size_t>(table.fieldCount));
    FUZZ_CHECK(layout.record_count == static_cast<std::size_t>(table.recordCount));
    CsvReader rows(csv);
    Row row;
    FUZZ_CHECK(rows.Next(row) == RowSource::Status::kRow);  // the names
    FUZZ_CHECK(row.Cells().size() == layout.fields.size());
    for (std::size_t j = 0; j < layout.fields.size(); ++j) {
        FUZZ_CHECK(layout.fields[j].type == table.fieldTypes[j] || layout.fields[j].type == 'C');
        FUZZ_CHECK(row.Cells()[j] == table.fieldNames[j]);
    }
    DbaseReader reader(dbase, layout);
    DbaseRecord record;
    std::size_t read = 0;
    while (reader.Next(record, error) == DbaseReader::Status::kRecord) {
        FUZZ_CHECK(rows.Next(row) == RowSource::Status::kRow);
        const std::vector<std::string> cells = row.Cells();
        FUZZ_CHECK(cells.size() == layout.fields.size());
        for (std::size_t j = 0; j < cells.size(); ++j)
            CheckSameValue(layout.fields[j].type, layout.fields[j].decimals, record.cell(j), cells[j]);
        ++read;
    }
    FUZZ_CHECK(read == static_cast<std::size_t>(table.recordCount) && reader.deleted_count() == 0);
    FUZZ_CHECK(rows.Next(row) == RowSource::Status::kEnd);
}

// counts: the records Next reads and passes over.
void BuildThroughCommand(std::string_view table, std::string_view memo, Counts counts) {
    InputText input;
    input.name = "fuzz.dbf";
    input.kind = InputKind::kDbase;
    input.text = std::string(table);
    input.holds_nul = std::string_view(input.text).find('\0') != std::string::npos;
    // As ReadInput finds them: no memo file where its bytes are none.
    input.memo_file.names = {"fuzz.dbt", "fuzz.DBT"};
    if (!memo.empty()) {
        input.memo_file.path = "fuzz.dbt";
        input.memo_file.bytes.assign(memo);
    }
    ConversionOptions options;
    options.join_lines = true;
    options.dbase_output = true;
    // Half the inputs under a code page of their own, the others under the
    // one the table names, if any.
    if (table.size() % 2 == 1) options.input_encoding = FindCodePage("cp850");
    dbfmt::WideTable built_table;
    Problems problems;
    TableNotes notes;
    Progress progress;
    const BuildResult built = BuildTable(input, options, built_table, problems, notes, progress);
    FUZZ_CHECK(built != BuildResult::kNoMemory);
    std::vector<std::string> warnings;
    for (const Warning& warning : notes.warnings) warnings.push_back(warning.text);
    CheckMessages(warnings, false);
    if (built == BuildResult::kBadInput) {
        FUZZ_CHECK(!problems.messages.empty());
        CheckMessages(problems.messages, true);
        return;
    }
    FUZZ_CHECK(counts.live >= 0 && problems.messages.empty());
    FUZZ_CHECK(built_table.fieldCount >= 1 && built_table.fieldCount <= dbfmt::kWideTableMaxFields);
    FUZZ_CHECK(built_table.recordCount == counts.live);
    FUZZ_CHECK(static_cast<long>(notes.dbase.deleted) == counts.deleted);
    WriteAndReadBack(built_table, notes);
}

void Run(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return;
    const std::size_t table_size = std::min<std::size_t>(data[0] | data[1] << 8, size - 2);
    const Bytes table(data + 2, table_size);
    const Bytes memo(data + 2 + table_size, size - 2 - table_size);
    DbaseLayout layout;
    std::vector<DbaseWarning> warnings;
    DbaseError error;
    if (!ReadDbaseLayout(table.view(), layout, warnings, error)) {
        CheckError(error, table.view(), memo.view());
        FUZZ_CHECK(!error.in_memo_file);
        BuildThroughCommand(table.view(), memo.view(), Counts());
        return;
    }
    for (const DbaseWarning& warning : warnings) {
        FUZZ_CHECK(!warning.message.empty() && warning.offset <= table.size);
    }
    CheckLayout(layout, table.view());
    ReadRecords(table.view(), memo.view(), layout);
    BuildThroughCommand(table.view(), memo.view(), CountRecords(table.view(), memo.view(), layout));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Run(data, size);
    return 0;
}
