#include "conversion.h"

#include "encodings/text_forms.h"
#include "input/csv/csv_reader.h"
#include "input/dbase/dbase_input.h"
#include "input/dbase/dbase_rows.h"
#include "input/input_decoding.h"
#include "layout/layout.h"
#include "output/code_page_note.h"
#include "rows/rows.h"

namespace dbfmt_cli {

namespace {

// A dBASE table: its fields from its descriptors, then the steps that a
// CSV header takes after it is read (no type is left to infer or require).
BuildResult BuildFromDbase(InputText& input, const ConversionOptions& options, DbFormatter& table,
                           Problems& problems, TableNotes& notes, Progress& progress) {
    // Texts of ASCII alone need no look for the .cpg of a dBASE output.
    // The memo file is read where the records point, so its texts are
    // looked at as they come.
    input.ascii = !HoldsHighByte(input.text) && input.memo_file.file == nullptr &&
                  !HoldsHighByte(input.memo_file.bytes);
    DbaseInput dbase;
    if (!OpenDbaseInput(input, options.input_encoding, dbase, problems, notes)) return BuildResult::kBadInput;
    Header header;
    if (!ReadDbaseHeader(input, dbase, header, problems, notes)) return BuildResult::kBadInput;
    if (!ApplyRenames(input, options, header, problems)) return BuildResult::kBadInput;
    if (!ChooseFields(input, options, header, problems, notes)) return BuildResult::kBadInput;
    if (!CheckDbaseFields(input, dbase, header, problems)) return BuildResult::kBadInput;
    if (options.has_schema && !ApplySchema(input, options, header, problems)) return BuildResult::kBadInput;
    if (options.layout_template.Given() && !ApplyTemplateLayout(input, options, header, problems))
        return BuildResult::kBadInput;
    if (!CheckNames(input, options, header, problems)) return BuildResult::kBadInput;
    if (options.dbase_output && !SettleDbaseNames(input, options, header, problems, notes))
        return BuildResult::kBadInput;
    std::vector<bool> read(dbase.layout.fields.size(), false);
    for (std::size_t i = 0; i < header.fields.size(); ++i) read[header.ColumnNumber(i) - 1] = true;
    DbaseRows records(input, dbase, read);
    progress.Begin("checking", input.text.size());
    return FillTable(input, records, options, header, table, problems, notes, progress);
}

// A CSV file, decoded to UTF-8 first where it is in another code page.
BuildResult BuildFromCsv(InputText& input, const ConversionOptions& options, DbFormatter& table,
                         Problems& problems, TableNotes& notes, Progress& progress) {
    // UTF-16 is told as such before its bytes are judged as another code page.
    if (LooksLikeUtf16(input.text)) {
        problems.Add(input.name +
                     " is UTF-16 text; dbfmt reads UTF-8: convert it first, e.g. with iconv -f "
                     "UTF-16 -t UTF-8");
        return BuildResult::kBadInput;
    }
    if (!DecodeInput(input, options.input_encoding, options.dialect, problems)) return BuildResult::kBadInput;
    Header header;
    CsvReader reader(input.text, options.dialect);
    if (!ReadHeader(reader, input, options.dialect, header, problems, notes)) return BuildResult::kBadInput;
    if (!ApplyRenames(input, options, header, problems)) return BuildResult::kBadInput;
    NameRowNames(header, notes);
    if (!ChooseFields(input, options, header, problems, notes)) return BuildResult::kBadInput;
    // --schema names fields as the header does, before --encoding converts the names.
    if (options.has_schema && !ApplySchema(input, options, header, problems)) return BuildResult::kBadInput;
    if (options.layout_template.Given() && !ApplyTemplateLayout(input, options, header, problems))
        return BuildResult::kBadInput;
    if (!CheckNames(input, options, header, problems)) return BuildResult::kBadInput;
    InferTypes(input, options, header, progress, notes);
    if (options.dbase_output && !SettleDbaseNames(input, options, header, problems, notes))
        return BuildResult::kBadInput;
    progress.Begin("checking", input.text.size());
    return FillTable(input, options, header, table, problems, notes, progress);
}

}  // namespace

BuildResult BuildTable(InputText& input, const ConversionOptions& options, DbFormatter& table,
                       Problems& problems, TableNotes& notes, Progress& progress) {
    const BuildResult built = input.kind == InputKind::kDbase
                                  ? BuildFromDbase(input, options, table, problems, notes, progress)
                                  : BuildFromCsv(input, options, table, problems, notes, progress);
    if (built == BuildResult::kOk) NoteUtf8Dbase(options, notes);
    return built;
}

}  // namespace dbfmt_cli
