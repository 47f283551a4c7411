// The fields' types: from --schema, from the header, or inferred from the
// values.
#include "conversion_steps.h"
#include "type_inference.h"

namespace dbfmt_cli {

// Types from --schema, by name, replace those of the header.
bool ApplySchema(const InputText& input, const ConversionOptions& options, std::vector<FieldSpec>& fields,
                 Problems& problems) {
    for (const FieldSpec& given : options.schema) {
        bool found = false;
        // The search goes on after a match, so when the header repeats a name, every field of that
        // name gets the schema's type.
        for (FieldSpec& field : fields) {
            if (field.name == given.name) {
                field = given;  // the type, and the layout when one is pinned
                found = true;
            }
        }
        if (!found)
            problems.Add("--schema names field " + given.name + ", which the header of " + input.name +
                         " does not have");
    }
    // Also false when problems held messages before the call.
    return problems.messages.empty();
}

// Reads the whole text again with a reader of its own and fills in only the fields whose type is
// still 0.
void InferTypes(const InputText& input, const ConversionOptions& options, Header& header,
                Progress& progress) {
    progress.Begin("typing", input.text.size());
    const MissingValues missing(options.null_texts);
    std::vector<FieldSpec>& fields = header.fields;
    CsvReader reader(input.text, options.dialect);
    CsvRow row;
    // Read and dropped, so that the field names are not taken for values.
    reader.Next(row);  // the header
    TypeInference inference(fields.size(), options.decimal_comma);
    unsigned rows = 0;
    // Needs at most DBFMT_MAX_FIELDS fields, as the loop below fills this array without a bounds
    // test.
    std::size_t untyped[DBFMT_MAX_FIELDS];
    std::size_t untyped_count = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].type == 0) untyped[untyped_count++] = i;
    }
    while (reader.Next(row) == CsvReader::Status::kRow) {
        for (std::size_t k = 0; k < untyped_count; ++k) {
            const std::size_t i = untyped[k];
            // An empty columns list means that field i is simply cell i of the row.
            const std::size_t column = header.columns.empty() ? i : header.columns[i];
            if (column >= row.size()) {
                // Without a list the cells rise with the fields, so the first one past a short row
                // ends the work. With columns {4, 0} and a row of 3 cells, field 0 is passed over
                // but field 1 can still be read.
                if (header.columns.empty()) break;
                continue;
            }
            if (!inference.Open(i)) continue;
            const std::string_view cell = row.cell(column);
            // Missing values are kept from the inference, so they have no say in the type.
            if (!missing.IsMissing(cell, 0)) inference.Observe(i, cell);
        }
        if (++rows % kRowsPerReport == 0) progress.Update(reader.offset());
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].type == 0) fields[i].type = inference.TypeOf(i);
    }
}

bool RequireTypes(const InputText& input, const Header& header, Problems& problems) {
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        if (header.fields[i].type != 0) continue;
        const std::string& name = header.fields[i].name;
        problems.Add(Where(input, header.line, header.ColumnNumber(i)) + "field " + name +
                     " has no type: write its header cell as " + name + ":C, " + name +
                     ":N and so on (types: " + kTypeList + "), or give --schema or --infer");
    }
    return problems.messages.empty();
}

}  // namespace dbfmt_cli
