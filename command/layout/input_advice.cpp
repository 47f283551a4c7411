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
#include "values/value_parsing.h"

namespace dbfmt_cli {

namespace {

// Rows below the header looked at for numbers with a decimal comma.
constexpr std::size_t kRowsLooked = 200;

// The code pages tried, in turn, for a text that is no UTF-8: the
// Windows page of western Europe's spreadsheets, then the DOS page,
// which has a character for each of the bytes that cp1252 lacks.
constexpr const char* kGuessedPages[] = {"cp1252", "cp850"};

// The input decoded as it would be with --input-encoding page; false
// where some byte is no character of it.
bool DecodedWith(const InputText& input, const CodePage* page, const CsvDialect& dialect, InputText& decoded) {
    decoded = InputText();
    decoded.name = input.name;
    decoded.text = input.text;
    Problems ignored;
    return DecodeInput(decoded, page, dialect, ignored);
}

// Some column holds numbers with a decimal comma (1234,50), and nothing
// else but empty cells and missing values.
bool HoldsDecimalCommas(const InputText& input, const CsvDialect& dialect) {
    CsvReader reader(input.text, dialect);
    CsvRow row;
    if (!dialect.no_header && reader.Next(row) != CsvReader::Status::kRow) return false;
    std::vector<int> columns;  // per column: 0 unseen, 1 comma numbers so far, -1 other cells
    for (std::size_t rows = 0; rows < kRowsLooked && reader.Next(row) == CsvReader::Status::kRow; ++rows) {
        if (columns.size() < row.size()) columns.resize(row.size(), 0);
        for (std::size_t i = 0; i < row.size(); ++i) {
            const std::string_view cell = TrimBlanks(row.cell(i));
            if (cell.empty() || IsMissingToken(cell) || columns[i] < 0) continue;
            const bool comma = cell.find(',') != std::string_view::npos && IsCommaNumber(cell);
            if (comma) {
                columns[i] = 1;
            } else if (!IsCommaNumber(cell)) {
                columns[i] = -1;
            }
        }
    }
    for (int column : columns) {
        if (column == 1) return true;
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

std::string NeededInputOptions(const InputText& input, bool decoded_already, const ConversionOptions& options) {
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
    if (!options.decimal_comma && HoldsDecimalCommas(decoded, dialect)) Append(line, "--decimal-comma");
    return line;
}

void AdviseInputOptions(const InputText& input, bool decoded_already, const ConversionOptions& options,
                        Problems& problems) {
    const std::string line = NeededInputOptions(input, decoded_already, options);
    if (CountOptions(line) < 2) return;
    problems.Add(input.name + ": its first lines read as a table with all of these options: " + line);
}

}  // namespace dbfmt_cli
