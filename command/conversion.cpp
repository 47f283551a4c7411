#include "conversion.h"

#include <memory>

#include "layout/input_formats.h"
#include "layout/layout.h"
#include "output/code_page_note.h"
#include "rows/rows.h"

namespace dbfmt_cli {

namespace {

// The steps every input takes, in order; its kind supplies the steps
// marked format.
BuildResult BuildFrom(InputFormat& format, InputText& input, const ConversionOptions& given,
                      DbFormatter& table, Problems& problems, TableNotes& notes, Progress& progress) {
    ConversionOptions options = given;
    if (!format.Open(input, options, problems, notes)) return BuildResult::kBadInput;
    Header header;
    if (!format.ReadHeader(input, options, header, problems, notes)) return BuildResult::kBadInput;
    if (!ApplyRenames(input, options, header, problems)) return BuildResult::kBadInput;
    NameRowNames(header, notes);
    if (!ChooseFields(input, options, header, problems, notes)) return BuildResult::kBadInput;
    if (!format.CheckFields(input, header, problems)) return BuildResult::kBadInput;
    // --schema names fields as the header does, before --encoding converts the names.
    if (options.has_schema && !ApplySchema(input, options, header, problems)) return BuildResult::kBadInput;
    if (options.layout_template.Given() && !ApplyTemplateLayout(input, options, header, problems))
        return BuildResult::kBadInput;
    if (!CheckNames(input, options, header, problems)) return BuildResult::kBadInput;
    std::vector<bool> inferred;
    for (const FieldSpec& field : header.fields) inferred.push_back(field.type == 0);
    InferTypes(input, options, format, header, progress, notes);
    format.WarnAfterTyping(input, options, header, inferred, notes);
    if (options.dbase_output && !SettleDbaseNames(input, options, header, problems, notes))
        return BuildResult::kBadInput;
    progress.Begin("checking", input.text.size());
    const std::unique_ptr<RowSource> rows = format.Rows(input, header);
    return FillTable(input, *rows, options, header, table, problems, notes, progress);
}

}  // namespace

BuildResult BuildTable(InputText& input, const ConversionOptions& options, DbFormatter& table,
                       Problems& problems, TableNotes& notes, Progress& progress) {
    const std::unique_ptr<InputFormat> format = input.kind == InputKind::kDbase ? DbaseFormat() : CsvFormat();
    const BuildResult built = BuildFrom(*format, input, options, table, problems, notes, progress);
    if (built == BuildResult::kOk) NoteUtf8Dbase(options, notes);
    return built;
}

}  // namespace dbfmt_cli
