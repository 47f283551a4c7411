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
//   without a control byte, or fill a table of every record that is not deleted.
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
#include "input/dbase/dbase_reader.h"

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

// "YYYY-MM-DDTHH:MM:SS" stands for the stored day and milliseconds,
// rounded to the second.
void CheckDateTime(std::string_view text, std::string_view field) {
    const auto day = static_cast<std::uint32_t>(StoredBits(field.substr(0, 4)));
    const auto milliseconds = static_cast<std::uint32_t>(StoredBits(field.substr(4, 4)));
    if (text.substr(0, 11) == "julian day ") return;
    FUZZ_CHECK(text.size() == 19 && text[4] == '-' && text[7] == '-' && text[10] == 'T' && text[13] == ':');
    const std::string t(text);
    const std::int64_t days =
        DaysFromCivil(std::atoi(t.substr(0, 4).c_str()), std::atoi(t.substr(5, 2).c_str()),
                      std::atoi(t.substr(8, 2).c_str()));
    const std::int64_t seconds = std::atoi(t.substr(11, 2).c_str()) * 3600 +
                                 std::atoi(t.substr(14, 2).c_str()) * 60 + std::atoi(t.substr(17, 2).c_str());
    const std::int64_t rounded = (static_cast<std::int64_t>(milliseconds) + 500) / 1000;
    FUZZ_CHECK(milliseconds < 86400000);
    FUZZ_CHECK((days + 2440588) * 86400 + seconds == static_cast<std::int64_t>(day) * 86400 + rounded);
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
            FUZZ_CHECK(Within(cell.text, memo));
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
    FUZZ_CHECK(again.warnings().size() <= 1);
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

// counts: the records Next reads and passes over.
void BuildThroughCommand(std::string_view table, std::string_view memo, Counts counts) {
    InputText input;
    input.name = "fuzz.dbf";
    input.kind = InputKind::kDbase;
    input.text.assign(table);
    input.holds_nul = input.text.find('\0') != std::string::npos;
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
    DbFormatter built_table;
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
    FUZZ_CHECK(built_table.fieldCount >= 1 && built_table.fieldCount <= DBFMT_MAX_FIELDS);
    FUZZ_CHECK(built_table.recordCount == counts.live);
    FUZZ_CHECK(static_cast<long>(notes.dbase.deleted) == counts.deleted);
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
