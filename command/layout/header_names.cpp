// The header's names: read from the first row, renamed and checked.
#include <algorithm>
#include <utility>

#include "common/cells.h"
#include "common/nearest_names.h"
#include "encodings/code_pages.h"
#include "encodings/text_forms.h"
#include "input/csv/input_dialect.h"
#include "layout/layout.h"
#include "layout/types/field_types.h"

namespace dbfmt_cli {

namespace {

// The name of the column of row names that the header does not name.
constexpr const char* kRowNamesField = "row_names";

bool CheckName(const std::string& name, std::string& error) {
    if (name.empty()) {
        error = "the field has no name; name it with --rename =NAME";
    } else if (name.size() > static_cast<std::size_t>(DBFMT_NAME_MAX)) {
        error = "the field name is " + std::to_string(name.size()) + " bytes long; at most " +
                std::to_string(DBFMT_NAME_MAX) + " fit";
    } else if (HasLineBreak(name)) {
        error = "the field name holds a line break";
    } else if (name.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        // A second byte-order mark: readers would take it for the file's
        // own at the start of the written comma-separated file.
        error = "the field name starts with a byte-order mark (U+FEFF); give it another name with --rename";
    } else {
        return true;
    }
    return false;
}

// The text of a line of the file, counted from 1.
std::string_view LineOf(std::string_view text, long line) {
    std::size_t start = 0;
    for (long at = 1; at < line && start < text.size(); ++at) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) return {};
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    const std::size_t end = text.find_first_of("\r\n", start);
    return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// The refusal of an input without a first row.
bool ReportEnd(const InputText& input, const CsvDialect& dialect, Problems& problems) {
    const std::string skipped =
        dialect.skip_lines > 0
            ? ": nothing follows the " + std::to_string(dialect.skip_lines) + " lines that --skip-lines skips"
            : std::string(": the input is empty");
    if (dialect.no_header) {
        problems.Add(input.name + skipped + "; with --no-header the first row gives the fields F1, F2, ...");
    } else {
        problems.Add(input.name +
                     (dialect.skip_lines > 0 ? skipped + "; the line after them must name the fields"
                                             : skipped + "; its first line must name the fields") +
                     ", such as NAME:C,QTY:N");
    }
    return false;
}

// --no-header: a field for each cell of the first row, F1, F2, ...
void NumberedFields(const Row& row, Header& header) {
    header.fields.resize(row.size());
    for (std::size_t i = 0; i < row.size(); ++i) {
        header.fields[i].name = "F" + std::to_string(i + 1);
        header.cell_lines.push_back(row.cell_line(i));
    }
}

// The header's names, one of each cell: NAME or NAME:X.  A cell "Note:x",
// whose letter names no type, is the whole name, warned of by InferTypes
// unless --schema gives its type.
bool SplitNames(const Row& row, const InputText& input, Header& header, Problems& problems) {
    header.fields.resize(row.size());
    for (std::size_t i = 0; i < row.size(); ++i) {
        header.cell_lines.push_back(row.cell_line(i));
        std::string error;
        if (input.holds_nul && row.cell(i).find('\0') != std::string_view::npos) {
            problems.Add(Where(input, row.cell_line(i), i + 1) +
                         "the field name holds a NUL byte (is the input a text file?)");
            continue;
        }
        if (!SplitTypedName(row.cell(i), header.fields[i], error)) header.fields[i].whole_cell_name = true;
    }
    return problems.messages.empty();
}

// Why --rename OLD=NEW found no column of the header to rename.
std::string RenameMiss(const InputText& input, const std::pair<std::string, std::string>& rename,
                       const std::vector<FieldSpec>& original, const ConversionOptions& options) {
    const std::string& old_name = rename.first;
    const std::string header = "the header of " + input.name;
    std::size_t columns = 0;
    for (const FieldSpec& field : original) columns += field.name == old_name ? 1 : 0;
    if (columns > 0) {
        std::string earlier;
        for (const auto& other : options.renames) {
            if (&other == &rename) break;
            if (other.first == old_name) earlier += (earlier.empty() ? "" : " and ") + other.second;
        }
        const std::string what = old_name.empty()
                                     ? (columns == 1 ? " empty cell" : " empty cells")
                                     : (columns == 1 ? " column" : " columns") + (" named " + old_name);
        return "--rename " + old_name + "=" + rename.second + ": " + header + " has " +
               std::to_string(columns) + what + ", named " + earlier +
               " by the --rename before it; give one --rename for each column";
    }
    if (old_name.empty())
        return "--rename =" + rename.second + " names an empty header cell, but " + header + " has none";
    std::string miss = "--rename names field " + old_name + ", which " + header + " does not have";
    for (const auto& other : options.renames) {
        if (other.second == old_name)
            return miss + " (--rename takes the header's own names: " + old_name + " is the new name of " +
                   other.first + ", given by --rename " + other.first + "=" + old_name + ")";
    }
    std::vector<std::string> names;
    for (const FieldSpec& field : original) names.push_back(field.name);
    return names.empty() ? miss : miss + "; its names, nearest first: " + NearestList(old_name, names);
}

}  // namespace

bool ReadHeader(RowSource& reader, const InputText& input, const CsvDialect& dialect, Header& header,
                Problems& problems, TableNotes& notes) {
    Row row;
    const RowSource::Status status = reader.Next(row);
    if (status == RowSource::Status::kError) {
        // "Name";"Amount" read with commas: the quote's end is followed by
        // another delimiter.
        const std::string hint = dialect.no_header
                                     ? std::string()
                                     : HeaderLineHint(LineOf(input.text, reader.error().line), dialect);
        problems.Add(Where(input, reader.error().line, reader.error().column) + reader.error().message +
                     hint);
        return false;
    }
    if (status == RowSource::Status::kEnd) return ReportEnd(input, dialect, problems);
    header.line = row.line;
    header.input_columns = row.size();
    const std::string delimiter_hint = row.size() == 1 ? HeaderDelimiterHint(row.cell(0), dialect) : "";
    const std::string blanks_hint = row.size() == 1 ? BlankRunsHint(row.cell(0), dialect) : "";
    if (delimiter_hint.empty() && !blanks_hint.empty()) notes.Warn(Where(input, row.line) + blanks_hint);
    if (dialect.no_header) {
        // Data may hold any byte: warned of, not refused.
        if (!delimiter_hint.empty()) notes.Warn(Where(input, row.line) + delimiter_hint);
        NumberedFields(row, header);
        return true;
    }
    if (!delimiter_hint.empty()) {
        problems.Add(Where(input, row.line) + delimiter_hint);
        return false;
    }
    HeaderHint hint = JudgeHeader(input, dialect);
    if (!hint.error.empty()) {
        problems.Add(std::move(hint.error));
        return false;
    }
    if (!hint.warning.empty()) notes.Warn(std::move(hint.warning));
    header.numbers_hint = std::move(hint.numbers);
    if (!SplitNames(row, input, header, problems)) return false;
    header.row_names = hint.row_names;
    if (hint.row_names == RowNames::kCellLeftOut) {
        // The rows' first cell, which the header left out: an empty name
        // as write.csv gives it, for --rename =NAME to name.
        header.fields.insert(header.fields.begin(), FieldSpec{});
        header.cell_lines.insert(header.cell_lines.begin(), row.line);
        ++header.input_columns;
    }
    return true;
}

// --rename matches the header's names, all at once, so that two renames
// can swap names; each renames the first column of its name not renamed
// yet, so that "--rename a=a1 --rename a=a2" tells two columns "a" apart.
bool ApplyRenames(const InputText& input, const ConversionOptions& options, Header& header,
                  Problems& problems) {
    const std::vector<FieldSpec> original = header.fields;
    std::vector<bool> renamed(original.size(), false);
    for (const auto& rename : options.renames) {
        bool found = false;
        for (std::size_t i = 0; i < original.size() && !found; ++i) {
            if (original[i].name == rename.first && !renamed[i]) {
                header.fields[i].name = rename.second;
                header.fields[i].whole_cell_name = false;  // named by the user
                renamed[i] = found = true;
            }
        }
        if (!found) problems.Add(RenameMiss(input, rename, original, options));
    }
    header.renamed = renamed;
    header.header_names.clear();
    header.column_names.clear();
    for (std::size_t i = 0; i < original.size(); ++i) {
        header.header_names.push_back(original[i].name);
        header.column_names.push_back(header.fields[i].name);
    }
    return problems.messages.empty();
}

void NameRowNames(Header& header, TableNotes& notes) {
    if (header.row_names == RowNames::kNone || !header.fields[0].name.empty()) return;
    header.fields[0].name = kRowNamesField;
    header.column_names[0] = kRowNamesField;
    const std::string cells = std::to_string(header.input_columns);
    const std::string line = std::to_string(header.line);
    const std::string why = header.row_names == RowNames::kCellLeftOut
                                ? "the header (line " + line + ") names " +
                                      std::to_string(header.input_columns - 1) + " of the " + cells +
                                      " cells of the lines below it, as R's write.table writes row names"
                                : "the first cell of the header (line " + line +
                                      ") is empty, as R and pandas write it above row names";
    notes.WarnAbout(0, header.fields[0].name, " (column 1)",
                    ": " + why + "; give --rename =NAME to name the column otherwise");
}

// Names as the outputs give them: well formed, in the output code page
// (encoded_name; the name stays UTF-8 for the messages), each once.
bool CheckNames(const InputText& input, const ConversionOptions& options, Header& header,
                Problems& problems) {
    // What a header of data may be instead is said once, with the first
    // name it leaves out or holds twice.
    std::string data_hint = header.numbers_hint;
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        FieldSpec& field = header.fields[i];
        const std::string where = Where(input, header.cell_lines[i], header.ColumnNumber(i));
        std::string error;
        field.encoded_name.clear();
        if (options.encoding == nullptr) {
            field.encoded_name = field.name;
        } else if (!ConvertFromUtf8(*options.encoding, field.name, field.encoded_name, error)) {
            problems.Add(where + "field name " + field.name + ": " + error +
                         "; give it another name with --rename " + field.name + "=NEW");
            continue;
        }
        if (!CheckName(field.encoded_name, error)) {
            if (field.name.empty() && !data_hint.empty()) {
                error = "the field has no name; " + std::exchange(data_hint, std::string()) +
                        " (else name it with --rename =NAME)";
            } else if (!data_hint.empty()) {
                error += "; " + std::exchange(data_hint, std::string());
            }
            problems.Add(where + error);
            continue;
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (header.fields[j].encoded_name == field.encoded_name) {
                // A header of numbers is more likely data than names given twice.
                const std::string way_out = "name them apart with --rename " + field.name + "=NEW";
                problems.Add(where + "field " + Excerpt(field.name, kShownNameMax) +
                             " is named twice (columns " + std::to_string(header.ColumnNumber(j)) + " and " +
                             std::to_string(header.ColumnNumber(i)) + "); " +
                             (data_hint.empty()
                                  ? way_out
                                  : std::exchange(data_hint, std::string()) + " (else " + way_out + ")"));
            }
        }
    }
    return problems.messages.empty();
}

}  // namespace dbfmt_cli
