// The fields' types: from --schema, from the header, or inferred from the
// values.
#include <algorithm>
#include <memory>

#include "common/cells.h"
#include "common/nearest_names.h"
#include "layout/column_selection.h"
#include "layout/layout.h"
#include "layout/types/field_types.h"
#include "layout/types/type_inference.h"

namespace dbfmt_cli {

namespace {

// The text after the last colon of a header cell taken whole, "x" of "Note:x".
std::string_view LetterOf(const std::string& cell) {
    return TrimBlanks(std::string_view(cell).substr(cell.rfind(':') + 1));
}

// For --schema NAME of a column the options left out: which of them did.
std::string LeftOutBy(const ConversionOptions& options, const Header& header, std::size_t column) {
    if (!options.columns.has_select) return "--exclude leaves out";
    if (options.columns.exclude.empty()) return "--select does not take";
    ColumnChoice select_only = options.columns;
    select_only.exclude.clear();
    std::vector<std::size_t> taken;
    std::string error;
    std::vector<std::string> notes;
    const bool selected = ChooseColumns(select_only, header.column_names, taken, error, notes) &&
                          std::find(taken.begin(), taken.end(), column) != taken.end();
    return selected ? "--exclude leaves out" : "--select does not take";
}

// Why --schema names a field that no chosen field has: a column left
// out, a name that --rename changed, a header cell taken whole.
std::string SchemaMiss(const InputText& input, const ConversionOptions& options, const Header& header,
                       const FieldSpec& given) {
    const std::string miss = "--schema names field " + SchemaName(given.name);
    for (std::size_t i = 0; i < header.column_names.size(); ++i) {
        if (header.column_names[i] == given.name)
            return miss + ", column " + std::to_string(i + 1) + " of " + input.name + ", which " +
                   LeftOutBy(options, header, i) + "; --schema types the chosen fields";
    }
    for (std::size_t i = 0; i < header.header_names.size(); ++i) {
        if (header.header_names[i] != given.name) continue;
        FieldSpec renamed = given;
        renamed.name = header.column_names[i];
        return miss + ", which --rename " + given.name + "=" + renamed.name +
               " renamed; --schema takes the names after --rename, as " + SchemaItem(renamed);
    }
    for (const FieldSpec& field : header.fields) {
        if (!field.whole_cell_name) continue;
        const std::string_view cell(field.name);
        if (TrimBlanks(cell.substr(0, cell.rfind(':'))) != given.name) continue;
        FieldSpec whole = given;
        whole.name = field.name;
        return miss + ", which the header of " + input.name + " does not have: its cell " + field.name +
               " is the whole name, as " + Quoted(LetterOf(field.name)) + " names no type; give --schema " +
               ShellWord(SchemaItem(whole));
    }
    const std::string not_there = miss + ", which the header of " + input.name + " does not have";
    if (header.column_names.empty()) return not_there;
    return not_there + "; its names, nearest first: " + NearestList(given.name, header.column_names);
}

}  // namespace

// Types from --schema, by name, replace those of the header.
bool ApplySchema(const InputText& input, const ConversionOptions& options, Header& header,
                 Problems& problems) {
    for (const FieldSpec& given : options.schema) {
        bool found = false;
        for (FieldSpec& field : header.fields) {
            if (field.name == given.name) {
                field = given;  // the type, and the layout when one is pinned
                found = true;
            }
        }
        if (!found) problems.Add(SchemaMiss(input, options, header, given));
    }
    return problems.messages.empty();
}

namespace {

// A column that one token such as NA alone keeps from a type of its own.
void AddTokenWarning(const TypeInference& inference, std::size_t i, std::size_t column_number,
                     const FieldSpec& field, TableNotes& notes) {
    std::string token;
    std::size_t count = 0;
    char type = 0;
    if (!inference.OnlyToken(i, token, count, type)) return;
    WarningKind kind{
        "token " + token,
        "are " + Quoted(token) +
            " where every other value is a number, a date, a time or a logical "
            "value, so the fields are C (text)",
        "give --null " + token + " to read them as missing and type the fields by the rest", count,
        "field " + field.name + ": " + std::to_string(count) + ", the rest " + TypeNoun(type) + "s"};
    notes.WarnAbout(i, field.name, " (column " + std::to_string(column_number) + ")",
                    ": " + std::to_string(count) + (count == 1 ? " value is " : " values are ") +
                        Quoted(token) + ", every other value is a " + TypeNoun(type) +
                        ", so the field is C (text); give --null " + token + " to read " +
                        (count == 1 ? "it" : "them") + " as missing and the field as " + std::string(1, type),
                    std::move(kind));
}

// A column whose values are written in a form that an option reads.
void AddFormHint(const TypeInference& inference, std::size_t i, std::size_t column_number,
                 const FieldSpec& field, TableNotes& notes) {
    const FormHint hint = inference.HintFor(i, field.name);
    if (hint.text.empty()) return;
    const std::string column = " (column " + std::to_string(column_number) + ")";
    if (hint.warning) {
        notes.WarnAbout(i, field.name, column, ": " + hint.text);
    } else {
        notes.notes.push_back("field " + field.name + column + ": " + hint.text);
    }
}

// A header cell "Note:x" taken whole as the name of a field typed by its values.
void AddWholeCellWarning(std::size_t i, std::size_t column_number, const FieldSpec& field,
                         TableNotes& notes) {
    const std::string_view cell(field.name);
    const std::string short_name(TrimBlanks(cell.substr(0, cell.rfind(':'))));
    notes.WarnAbout(i, field.name, " (column " + std::to_string(column_number) + ")",
                    ": " + Quoted(LetterOf(field.name)) +
                        " after the last colon of the header cell names no type (" + kTypeList +
                        "), so the whole cell is the field's name; " + SchemaOption(field.name, 'C') +
                        " types the field by that name, or --rename " +
                        ShellWord(field.name + "=" + short_name) + " names it " + short_name);
}

}  // namespace

namespace {

// The values of the untyped fields, each column looked at until only text
// is left for it.
void ObserveValues(const InputText& input, const ConversionOptions& options, const Header& header,
                   const InputFormat& format, const std::vector<std::size_t>& untyped, Progress& progress,
                   TypeInference& inference) {
    progress.Begin("typing", input.text.size());
    const MissingValues missing(options.null_texts);
    const std::unique_ptr<RowSource> reader = format.Rows(input, header);
    Row row;
    unsigned rows = 0;
    while (reader->Next(row) == RowSource::Status::kRow) {
        for (const std::size_t i : untyped) {
            const std::size_t column = header.columns.empty() ? i : header.columns[i];
            if (column >= row.size()) {
                if (header.columns.empty()) break;
                continue;
            }
            if (!inference.Open(i)) continue;
            const std::string_view cell = row.cell(column);
            if (!missing.IsMissing(cell, 0)) inference.Observe(i, cell);
        }
        if (++rows % kRowsPerReport == 0) progress.Update(reader->offset());
    }
}

}  // namespace

void InferTypes(const InputText& input, const ConversionOptions& options, const InputFormat& format,
                Header& header, Progress& progress, TableNotes& notes) {
    std::vector<FieldSpec>& fields = header.fields;
    std::vector<std::size_t> untyped;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].type != 0) continue;
        untyped.push_back(i);
        if (fields[i].whole_cell_name) AddWholeCellWarning(i, header.ColumnNumber(i), fields[i], notes);
    }
    if (untyped.empty()) return;
    if (options.all_text) {
        for (const std::size_t i : untyped) fields[i].type = 'C';
        return;
    }
    TypeInference inference(fields.size(), options);
    ObserveValues(input, options, header, format, untyped, progress, inference);
    for (const std::size_t i : untyped) {
        fields[i].type = inference.TypeOf(i);
        AddTokenWarning(inference, i, header.ColumnNumber(i), fields[i], notes);
        AddFormHint(inference, i, header.ColumnNumber(i), fields[i], notes);
    }
}

}  // namespace dbfmt_cli
