#include "layout/input_advice.h"

#include <vector>

#include "common/cells.h"
#include "encodings/code_pages.h"
#include "input/csv/csv_reader.h"
#include "input/csv/dialect_sniffing.h"
#include "input/csv/input_dialect.h"
#include "input/input_decoding.h"
#include "layout/layout.h"
#include "layout/types/type_inference.h"
#include "values/decimal_comma.h"
#include "values/number_forms.h"
#include "values/value_parsing.h"

namespace dbfmt_cli {

namespace {

// Rows below the header looked at for numbers with a decimal comma.
constexpr std::size_t kRowsLooked = 200;
// Fields a warning names; it counts the others.
constexpr std::size_t kFieldsListed = 3;

// The code pages tried, in turn, for a text that is no UTF-8: the
// Windows page of western Europe's spreadsheets, then the DOS page,
// which has a character for each of the bytes that cp1252 lacks.
constexpr const char* kGuessedPages[] = {"cp1252", "cp850"};

// The input decoded as it would be with --input-encoding page; false
// where some byte is no character of it.
bool DecodedWith(const InputText& input, const CodePage* page, const CsvDialect& dialect,
                 InputText& decoded) {
    decoded = InputText();
    decoded.name = input.name;
    decoded.text = input.text;
    Problems ignored;
    return DecodeInput(decoded, page, dialect, ignored);
}

// Per column of the first rows below the header: the first number with a
// decimal comma (1234,50) where the column holds such numbers and nothing
// else but whole numbers, empty cells and missing values; else empty.
std::vector<std::string> DecimalCommaColumns(const InputText& input, const CsvDialect& dialect) {
    CsvReader reader(input.text, dialect);
    Row row;
    if (!dialect.no_header && reader.Next(row) != RowSource::Status::kRow) return {};
    std::vector<std::string> first;
    std::vector<bool> other;    // per column: some cell is no such number
    std::vector<bool> grouped;  // per column: each comma could be a thousands separator
    for (std::size_t rows = 0; rows < kRowsLooked && reader.Next(row) == RowSource::Status::kRow; ++rows) {
        if (first.size() < row.size())
            first.resize(row.size()), other.resize(row.size(), false), grouped.resize(row.size(), true);
        for (std::size_t i = 0; i < row.size(); ++i) {
            const std::string_view cell = TrimBlanks(row.cell(i));
            if (cell.empty() || IsMissingToken(cell) || other[i]) continue;
            if (!IsCommaNumber(cell)) {
                other[i] = true;
                continue;
            }
            if (cell.find(',') == std::string_view::npos) continue;
            if (grouped[i]) grouped[i] = IsNumberInForm(cell, '.', ',');
            if (first[i].empty())
                first[i] = std::string(cell) + " on line " + std::to_string(row.cell_line(i));
        }
    }
    // "100,000" and "2,500" read as decimal commas and as thousands alike:
    // the hint of the thousands separators names both ways.
    for (std::size_t i = 0; i < first.size(); ++i) {
        if (other[i] || grouped[i]) first[i].clear();
    }
    return first;
}

bool HoldsDecimalCommas(const InputText& input, const CsvDialect& dialect) {
    for (const std::string& column : DecimalCommaColumns(input, dialect)) {
        if (!column.empty()) return true;
    }
    return false;
}

void Append(std::string& line, const std::string& option) {
    if (option.empty()) return;
    line += (line.empty() ? "" : " ") + option;
}

// The options of line but --delimiter, which the input is read with
// whether it is given or judged.
std::size_t CountOptions(const std::string& line) {
    std::size_t count = 0;
    for (std::size_t at = line.find("--"); at != std::string::npos; at = line.find("--", at + 2))
        count += line.compare(at, 11, "--delimiter") == 0 ? 0 : 1;
    return count;
}

}  // namespace

std::string NeededInputOptions(const InputText& input, bool decoded_already,
                               const ConversionOptions& options) {
    std::string line;
    InputText decoded_copy;
    const InputText* text = &input;
    if (!decoded_already) {
        // The given page is wrong when it fails: its refusal says so.
        if (options.input_encoding != nullptr) return {};
        const CodePage* page = nullptr;
        for (const char* name : kGuessedPages) {
            if (DecodedWith(input, FindCodePage(name), options.dialect, decoded_copy)) {
                page = FindCodePage(name);
                break;
            }
        }
        if (page == nullptr) return {};
        Append(line, std::string("--input-encoding ") + page->name);
        text = &decoded_copy;
    }
    const InputText& decoded = *text;
    CsvDialect dialect = options.dialect;
    if (!options.delimiter_given) {
        dialect.delimiter = SniffDelimiter(decoded.text, options.dialect);
        // Judged here or before, it is named: the line reads the same either way.
        if (dialect.delimiter != ',') Append(line, "--delimiter " + DelimiterWords(dialect.delimiter));
    }
    if (!dialect.no_header) {
        const HeaderHint hint = JudgeHeader(decoded, dialect);
        Append(line, hint.options);
        if (hint.options.find("--skip-lines ") != std::string::npos) {
            dialect.skip_lines = std::stol(hint.options.substr(hint.options.find("--skip-lines ") + 13));
        }
        if (hint.options.find("--comment") != std::string::npos) dialect.comment = '#';
        if (hint.options.find("--no-header") != std::string::npos) dialect.no_header = true;
    }
    if (!options.decimal_comma && options.thousands != ',' && HoldsDecimalCommas(decoded, dialect))
        Append(line, "--decimal-comma");
    return line;
}

void WarnDecimalCommaTexts(const InputText& input, const ConversionOptions& options, const Header& header,
                           const std::vector<bool>& inferred, TableNotes& notes) {
    // With --thousands , a comma in a number is a separator: such cells
    // are no decimal commas, and --decimal-comma would not go with it.
    if (options.decimal_comma || options.thousands == ',') return;
    std::vector<std::string> columns;
    std::size_t count = 0;
    std::string listed;
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        if (!inferred[i] || header.fields[i].type != 'C') continue;
        if (columns.empty()) columns = DecimalCommaColumns(input, options.dialect);
        const std::size_t column = header.ColumnNumber(i) - 1;
        if (column >= columns.size() || columns[column].empty()) continue;
        if (count++ < kFieldsListed)
            listed += (listed.empty() ? "" : ", ") + header.fields[i].name + " (" + columns[column] + ")";
    }
    if (count == 0) return;
    if (count > kFieldsListed) listed += " and " + std::to_string(count - kFieldsListed) + " more";
    notes.Warn(std::to_string(count) + (count == 1 ? " field holds" : " fields hold") +
               " numbers with a decimal comma, kept as text: " + listed +
               "; give --decimal-comma to read them as numbers");
}

void AdviseInputOptions(const InputText& input, bool decoded_already, const ConversionOptions& options,
                        Problems& problems) {
    const std::string line = NeededInputOptions(input, decoded_already, options);
    if (CountOptions(line) < 2) return;
    problems.Add(input.name + ": its first lines read as a table with all of these options: " + line);
}

}  // namespace dbfmt_cli
