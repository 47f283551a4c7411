#include "conversion.h"

#include <cstring>

#include "csv_reader.h"
#include "record_call.h"
#include "type_inference.h"
#include "value_parsing.h"

namespace dbfmt_cli {

void Problems::Add(std::string message) {
    if (Full()) {
        stopped_early = true;
        return;
    }
    messages.push_back(std::move(message));
}

namespace {

// Rows between two progress reports.
constexpr unsigned kRowsPerReport = 256;

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// "parts.csv, line 12, column 3 (QTY:N): " and its shorter forms.
std::string Where(const InputText& input, long line, std::size_t column = 0,
                  const FieldSpec* field = nullptr) {
    std::string where = input.name + ", line " + std::to_string(line);
    if (column > 0) where += ", column " + std::to_string(column);
    if (field != nullptr) where += " (" + field->name + ":" + std::string(1, field->type) + ")";
    return where + ": ";
}

// A value is empty when it holds nothing; for the typed fields, spaces
// around a value do not count, so "  " is empty there too.
bool IsEmptyValue(std::string_view cell, char type) {
    return type == 'C' ? cell.empty() : TrimBlanks(cell).empty();
}

// The number of cells up to the row's last value: cells from here on are
// empty and end the record's list early.
std::size_t ValueCount(const CsvRow& row, const std::vector<FieldSpec>& fields) {
    std::size_t count = row.cells.size();
    while (count > 0) {
        const char type = count - 1 < fields.size() ? fields[count - 1].type : 'C';
        if (!IsEmptyValue(row.cells[count - 1], type)) break;
        --count;
    }
    return count;
}

bool ReadHeader(CsvReader& reader, const InputText& input, std::vector<FieldSpec>& fields, long& line,
                Problems& problems) {
    CsvRow header;
    const CsvReader::Status status = reader.Next(header);
    if (status == CsvReader::Status::kError) {
        problems.Add(Where(input, reader.error().line, reader.error().column) + reader.error().message);
        return false;
    }
    if (status == CsvReader::Status::kEnd) {
        problems.Add(input.name +
                     ": the input is empty; its first line must name the fields, such as NAME:C,QTY:N");
        return false;
    }
    if (header.cells.size() > static_cast<std::size_t>(DBFMT_MAX_FIELDS)) {
        problems.Add(Where(input, header.line) + "the header names " + std::to_string(header.cells.size()) +
                     " fields; a table holds at most " + std::to_string(DBFMT_MAX_FIELDS));
        return false;
    }
    line = header.line;
    if (header.cells.size() == 1 && header.cells[0].find_first_of(";\t") != std::string::npos) {
        problems.Add(Where(input, header.line) + "the header is one cell with semicolons or tabs in it; " +
                     "dbfmt reads values separated by commas, such as NAME:C,QTY:N");
        return false;
    }
    fields.resize(header.cells.size());
    for (std::size_t i = 0; i < header.cells.size(); ++i) {
        std::string error;
        const std::string where = Where(input, header.cell_lines[i], i + 1);
        if (!SplitTypedName(header.cells[i], fields[i], error)) {
            problems.Add(where + error);
        } else if (fields[i].name.empty()) {
            problems.Add(where + "the field has no name");
        } else if (fields[i].name.size() > static_cast<std::size_t>(DBFMT_NAME_MAX)) {
            problems.Add(where + "the field name is " + std::to_string(fields[i].name.size()) +
                         " bytes long; at most " + std::to_string(DBFMT_NAME_MAX) + " fit");
        } else if (fields[i].name.find_first_of("\r\n") != std::string::npos) {
            problems.Add(where + "the field name holds a line break");
        }
    }
    return problems.messages.empty();
}

// Types from --schema, by name, replace those of the header.
bool ApplySchema(const InputText& input, const TypeOptions& options, std::vector<FieldSpec>& fields,
                 Problems& problems) {
    for (const FieldSpec& given : options.schema) {
        bool found = false;
        for (FieldSpec& field : fields) {
            if (field.name == given.name) {
                field.type = given.type;
                found = true;
            }
        }
        if (!found)
            problems.Add("--schema names field " + given.name + ", which the header of " + input.name +
                         " does not have");
    }
    return problems.messages.empty();
}

void InferTypes(const InputText& input, std::vector<FieldSpec>& fields, Progress& progress) {
    progress.Begin("checking", input.text.size() * 2);
    CsvReader reader(input.text);
    CsvRow row;
    reader.Next(row);  // the header
    TypeInference inference(fields.size());
    unsigned rows = 0;
    while (reader.Next(row) == CsvReader::Status::kRow) {
        const std::size_t values = ValueCount(row, {});
        const std::size_t cells = row.cells.size() < fields.size() ? row.cells.size() : fields.size();
        for (std::size_t i = 0; i < cells; ++i) inference.Observe(i, row.cells[i], i >= values);
        if (++rows % kRowsPerReport == 0) progress.Update(reader.offset());
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].type == 0) fields[i].type = inference.TypeOf(i);
    }
}

bool RequireTypes(const InputText& input, const std::vector<FieldSpec>& fields, long header_line,
                  Problems& problems) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].type != 0) continue;
        const std::string& name = fields[i].name;
        problems.Add(Where(input, header_line, i + 1) + "field " + name +
                     " has no type: write its header cell as " + name + ":C, " + name +
                     ":N and so on (types: " + kTypeList + "), or give --schema or --infer");
    }
    return problems.messages.empty();
}

// Holds one row's converted values while AddRecord copies them.
struct RowValues {
    RecordArguments arguments;
    double numbers[DBFMT_MAX_FIELDS] = {};
    char flags[DBFMT_MAX_FIELDS] = {};
    DateTimeText dates[DBFMT_MAX_FIELDS] = {};
};

const char* ExpectedForm(char type) {
    switch (type) {
        case 'D':
            return "a date as YYYY-MM-DD or YYYYMMDD";
        case 'T':
            return "a time as HH:MM:SS, HH:MM:SS.hh or HHMMSShh";
        case 'L':
            return "a logical value: T/F, Y/N, true/false, yes/no or 1/0";
        default:
            return "a number such as 12, -3.5 or 1.25e3";
    }
}

// Converts one cell for field i into values; returns the message of what
// is wrong with it, or an empty string.
std::string ConvertCell(const std::string& cell, const FieldSpec& field, std::size_t i, RowValues& values) {
    if (cell.find_first_of("\r\n") != std::string::npos) {
        return "the value holds a line break, which no field can store; put it on one line";
    }
    if (std::memchr(cell.data(), '\0', cell.size()) != nullptr) {
        return "the value holds a NUL byte (is the input a text file?)";
    }
    values.arguments.letters[i] = field.type;
    if (field.type == 'C') {
        values.arguments.values[i] = cell.c_str();
        return {};
    }
    const std::string_view text = TrimBlanks(cell);
    if (text.empty()) {
        return std::string("the ") + TypeNoun(field.type) + " is empty; a field of type " +
               std::string(1, field.type) +
               " may be empty only when every later cell of the row is empty too";
    }
    ParseResult result;
    switch (field.type) {
        case 'D':
            result = ParseDate(text, values.dates[i]);
            values.arguments.values[i] = values.dates[i].data();
            break;
        case 'T':
            result = ParseTime(text, values.dates[i]);
            values.arguments.values[i] = values.dates[i].data();
            break;
        case 'L':
            result = ParseLogical(text, values.flags[i]);
            values.arguments.values[i] = &values.flags[i];
            break;
        default:
            result = ParseNumber(text, values.numbers[i]);
            values.arguments.values[i] = &values.numbers[i];
            break;
    }
    if (result.status == ParseStatus::kBadForm) {
        return std::string("expected ") + ExpectedForm(field.type) + ", found " + Quoted(cell);
    }
    if (result.status == ParseStatus::kImpossible) {
        return Quoted(text) + " is not a " + (field.type == 'F' || field.type == 'N' ? "usable " : "real ") +
               TypeNoun(field.type) + ": " + result.reason;
    }
    return {};
}

// Checks one row and fills values; every problem found goes to problems.
bool ConvertRow(const InputText& input, const CsvRow& row, const std::vector<FieldSpec>& fields,
                RowValues& values, Problems& problems) {
    if (row.cells.size() > fields.size()) {
        problems.Add(Where(input, row.cell_lines[fields.size()], fields.size() + 1) + "the row has " +
                     std::to_string(row.cells.size()) + " cells, but the header names " +
                     std::to_string(fields.size()) +
                     " fields (a comma inside a value needs quotes around the value)");
        return false;
    }
    const std::size_t count = ValueCount(row, fields);
    bool ok = true;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string message = ConvertCell(row.cells[i], fields[i], i, values);
        if (!message.empty()) {
            problems.Add(Where(input, row.cell_lines[i], i + 1, &fields[i]) + message);
            ok = false;
        }
    }
    if (count < fields.size()) values.arguments.letters[count] = 0;
    return ok;
}

// Defines the fields and adds every row; returns false when a problem was
// found, with nothing written anywhere.
BuildResult FillTable(const InputText& input, const std::vector<FieldSpec>& fields, DbFormatter& table,
                      Problems& problems, Progress& progress, std::uint64_t progress_base) {
    // Names and types were checked above, so the library can refuse a
    // field or record only for want of memory; any other refusal is a fault
    // of this program and is not passed over.
    for (const FieldSpec& field : fields) {
        const std::int32_t result = table.AddField(field.type, field.name.c_str());
        if (result == DBFMT_NO_MEMORY) return BuildResult::kNoMemory;
        if (result != DBFMT_OK) {
            problems.Add(input.name + ": the library refused field " + field.name + " (result " +
                         std::to_string(result) + ")");
            return BuildResult::kBadInput;
        }
    }
    CsvReader reader(input.text);
    CsvRow row;
    reader.Next(row);  // the header, read before
    RowValues values;
    unsigned rows = 0;
    for (;;) {
        const CsvReader::Status status = reader.Next(row);
        if (status == CsvReader::Status::kEnd) break;
        if (status == CsvReader::Status::kError) {
            const CsvError& error = reader.error();
            problems.Add(Where(input, error.line, error.column) + error.message);
            break;
        }
        // After a problem the rest is still checked, but no longer stored.
        if (ConvertRow(input, row, fields, values, problems) && problems.messages.empty()) {
            const std::int32_t result = AddRecordFrom(table, values.arguments);
            if (result == DBFMT_NO_MEMORY) return BuildResult::kNoMemory;
            if (result != DBFMT_OK) {
                problems.Add(Where(input, row.line) + "the library refused the record (result " +
                             std::to_string(result) + ")");
                return BuildResult::kBadInput;
            }
        }
        if (problems.Full()) {
            problems.stopped_early = true;
            break;
        }
        if (++rows % kRowsPerReport == 0) progress.Update(progress_base + reader.offset());
    }
    return problems.messages.empty() ? BuildResult::kOk : BuildResult::kBadInput;
}

}  // namespace

BuildResult BuildTable(const InputText& input, const TypeOptions& options, DbFormatter& table,
                       Problems& problems, Progress& progress) {
    std::vector<FieldSpec> fields;
    CsvReader reader(input.text);
    long header_line = 0;
    if (!ReadHeader(reader, input, fields, header_line, problems)) return BuildResult::kBadInput;
    if (options.has_schema && !ApplySchema(input, options, fields, problems)) return BuildResult::kBadInput;
    std::uint64_t progress_base = 0;
    if (options.infer) {
        InferTypes(input, fields, progress);
        progress_base = input.text.size();
    } else {
        progress.Begin("checking", input.text.size());
    }
    if (!RequireTypes(input, fields, header_line, problems)) return BuildResult::kBadInput;
    return FillTable(input, fields, table, problems, progress, progress_base);
}

}  // namespace dbfmt_cli
