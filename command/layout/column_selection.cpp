// --select and --exclude: the columns of the header that become fields,
// all of them or those chosen, at most 255.
#include "layout/column_selection.h"

#include <algorithm>

#include "common/nearest_names.h"
#include "layout/layout.h"
#include "table/wide_table.h"

namespace dbfmt_cli {

namespace {

// The columns' names, and their header cells' names before --rename.
struct ColumnNames {
    const std::vector<std::string>& names;
    const std::vector<std::string>& header_names;
};

// A count beyond any header's columns, for numbers of more than 9 digits.
constexpr std::size_t kBeyond = 1000000000;

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::size_t ColumnNumber(std::string_view digits) {
    return digits.size() > 9 ? kBeyond : std::stoul(std::string(digits));
}

// Reads "N", "A-B" or "A-" into ref's numbers; false when text is none of them.
bool ReadNumbers(std::string_view text, ColumnRef& ref) {
    if (AllDigits(text)) {
        ref.first = ref.last = ColumnNumber(text);
        return true;
    }
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos || !AllDigits(text.substr(0, dash))) return false;
    const std::string_view last = text.substr(dash + 1);
    if (!last.empty() && !AllDigits(last)) return false;
    ref.first = ColumnNumber(text.substr(0, dash));
    ref.last = last.empty() ? ColumnRef::kToLast : ColumnNumber(last);
    return true;
}

bool ParseRef(const char* option, std::string_view text, ColumnRef& ref, std::string& error) {
    ref.text.assign(text);
    const bool forced = !text.empty() && text[0] == '#';
    if (!ReadNumbers(forced ? text.substr(1) : text, ref)) {
        if (forced) {
            error = std::string(option) + ": " + ref.text +
                    ": # is followed by a column number or a range, such as #3, #3-7 or #65-";
            return false;
        }
        ref.kind = ColumnRef::Kind::kName;
        return true;
    }
    ref.kind = forced ? ColumnRef::Kind::kNumbers : ColumnRef::Kind::kNumberOrName;
    if (ref.first == 0 || ref.last == 0) {
        error = std::string(option) + ": column numbers count from 1";
        return false;
    }
    if (ref.last < ref.first) {
        error = std::string(option) + ": " + ref.text +
                ": a range runs from the lower number to the higher, such as " + std::to_string(ref.last) +
                "-" + std::to_string(ref.first);
        return false;
    }
    return true;
}

// The columns ref names by numbers, from 0; false with error past the header's.
bool NumberedColumns(const char* option, const ColumnRef& ref, std::size_t count,
                     std::vector<std::size_t>& out, std::string& error) {
    const std::size_t last = ref.last == ColumnRef::kToLast ? count : ref.last;
    if (ref.first > count || last > count) {
        // A range is named as columns even where its two numbers, both past
        // any header (4294967297-4294967298), are held as one.
        const bool range = ref.text.find('-') != std::string::npos;
        error = std::string(option) + (range ? " names columns " : " names column ") + ref.text +
                ", but the header has " + std::to_string(count) + (count == 1 ? " column" : " columns");
        return false;
    }
    for (std::size_t column = ref.first; column <= last; ++column) out.push_back(column - 1);
    return true;
}

// The error of a name that no column has: one that --rename changed, or
// none of the header's.
std::string NameMiss(const char* option, const ColumnRef& ref, const std::vector<std::string>& names,
                     const std::vector<std::string>& header_names) {
    const std::string miss = std::string(option) + " names field " + ref.text;
    for (std::size_t i = 0; i < header_names.size() && i < names.size(); ++i) {
        if (header_names[i] == ref.text)
            return miss + ", which --rename " + ref.text + "=" + names[i] + " renamed; " + option +
                   " takes the names after --rename, as " + names[i];
    }
    std::string error = miss + ", which the header does not have";
    if (ref.text.find('-') != std::string::npos)
        error +=
            " (a range of columns is written with their numbers, such as 3-7, or 65- to the last column)";
    if (!names.empty()) error += "; its names, nearest first: " + NearestList(ref.text, names);
    return error;
}

// The columns ref names, from 0, in its order; false with error.
bool FindColumns(const char* option, const ColumnRef& ref, const ColumnNames& column_names,
                 std::vector<std::size_t>& out, std::string& error, std::vector<std::string>& notes) {
    const std::vector<std::string>& names = column_names.names;
    out.clear();
    if (ref.kind == ColumnRef::Kind::kNumbers) return NumberedColumns(option, ref, names.size(), out, error);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] != ref.text) continue;
        if (!out.empty()) {
            error = std::string(option) + " names field " + ref.text + ", which columns " +
                    std::to_string(out[0] + 1) + " and " + std::to_string(i + 1) +
                    " both have; give its number as #N, or name them apart with --rename";
            return false;
        }
        out.push_back(i);
    }
    if (!out.empty()) {
        if (ref.kind == ColumnRef::Kind::kNumberOrName)
            notes.push_back(std::string(option) + ": " + ref.text + " is read as the field named " +
                            ref.text + " (column " + std::to_string(out[0] + 1) + "); write #" + ref.text +
                            " for " + (ref.first == ref.last ? "column " : "columns ") + ref.text);
        return true;
    }
    if (ref.kind == ColumnRef::Kind::kNumberOrName)
        return NumberedColumns(option, ref, names.size(), out, error);
    error = NameMiss(option, ref, names, column_names.header_names);
    return false;
}

}  // namespace

bool ParseColumnList(const char* option, std::string_view text, std::vector<ColumnRef>& refs,
                     std::string& error) {
    for (;;) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        if (item.empty()) {
            error = std::string(option) +
                    ": an empty name in the list; separate names, column numbers and ranges by " +
                    "single commas, such as NAME,3,7-9";
            return false;
        }
        ColumnRef ref;
        if (!ParseRef(option, item, ref, error)) return false;
        refs.push_back(std::move(ref));
        if (comma == std::string_view::npos) return true;
        text.remove_prefix(comma + 1);
    }
}

bool ChooseColumns(const ColumnChoice& choice, const std::vector<std::string>& names,
                   std::vector<std::size_t>& columns, std::string& error, std::vector<std::string>& notes,
                   const std::vector<std::string>& header_names) {
    const ColumnNames column_names{names, header_names};
    columns.clear();
    std::vector<std::size_t> found;
    if (choice.has_select) {
        std::vector<const ColumnRef*> chosen_by;  // the item that chose each column
        for (const ColumnRef& ref : choice.select) {
            if (!FindColumns("--select", ref, column_names, found, error, notes)) return false;
            for (std::size_t column : found) {
                const auto earlier = std::find(columns.begin(), columns.end(), column);
                if (earlier != columns.end()) {
                    error = "--select names column " + std::to_string(column + 1) + " (" + names[column] +
                            ") twice (in " +
                            chosen_by[static_cast<std::size_t>(earlier - columns.begin())]->text + " and " +
                            ref.text + ")";
                    return false;
                }
                columns.push_back(column);
                chosen_by.push_back(&ref);
            }
        }
    } else {
        for (std::size_t i = 0; i < names.size(); ++i) columns.push_back(i);
    }
    for (const ColumnRef& ref : choice.exclude) {
        if (!FindColumns("--exclude", ref, column_names, found, error, notes)) return false;
        for (std::size_t column : found)
            columns.erase(std::remove(columns.begin(), columns.end(), column), columns.end());
    }
    if (columns.empty()) {
        error = "--select and --exclude leave no column to convert";
        return false;
    }
    return true;
}

bool ChooseFields(const InputText& input, const ConversionOptions& options, Header& header,
                  Problems& problems, TableNotes& notes) {
    const std::size_t limit = static_cast<std::size_t>(dbfmt::kWideTableMaxFields);
    if (options.columns.Chooses()) {
        std::vector<std::string> names;
        for (const FieldSpec& field : header.fields) names.push_back(field.name);
        std::vector<std::size_t> columns;
        std::string error;
        if (!ChooseColumns(options.columns, names, columns, error, notes.notes, header.header_names)) {
            problems.Add(error + " (" + input.name + ")");
            return false;
        }
        Header chosen = header;
        chosen.fields.clear();
        chosen.cell_lines.clear();
        chosen.renamed.clear();
        for (std::size_t column : columns) {
            chosen.fields.push_back(header.fields[column]);
            chosen.cell_lines.push_back(header.cell_lines[column]);
            chosen.renamed.push_back(header.Renamed(column));
        }
        chosen.columns = std::move(columns);
        header = std::move(chosen);
    }
    if (header.fields.size() > limit) {
        problems.Add(
            Where(input, header.line) +
            (input.kind == InputKind::kDbase
                 ? "the table has " + std::to_string(header.input_columns) + " fields"
             : options.dialect.no_header
                 ? "the first row has " + std::to_string(header.input_columns) +
                       " cells, for fields F1 to F" + std::to_string(header.input_columns)
                 : "the header names " + std::to_string(header.input_columns) + " fields") +
            (options.columns.Chooses() ? ", of which " + std::to_string(header.fields.size()) + " are chosen"
                                       : std::string()) +
            "; a table holds at most " + std::to_string(limit) +
            ": choose at most that many with --select, or leave some out with --exclude (--select 1-" +
            std::to_string(limit) + " takes the first " + std::to_string(limit) + ")");
        return false;
    }
    return true;
}

}  // namespace dbfmt_cli
