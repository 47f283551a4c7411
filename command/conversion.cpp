#include "conversion.h"

#include "encodings/text_forms.h"
#include "input/csv/csv_reader.h"
#include "input/csv/dialect_sniffing.h"
#include "input/dbase/dbase_input.h"
#include "input/dbase/dbase_rows.h"
#include "input/input_decoding.h"
#include "layout/input_advice.h"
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

BuildResult BuildFromCsvText(InputText& input, const ConversionOptions& options, DbFormatter& table,
                             Problems& problems, TableNotes& notes, Progress& progress);

// A CSV file, decoded to UTF-8 first where it is in another code page or
// in UTF-16.
BuildResult BuildFromCsv(InputText& input, const ConversionOptions& options, DbFormatter& table,
                         Problems& problems, TableNotes& notes, Progress& progress) {
    // UTF-16 with its byte-order mark says what it is; without one it is
    // told as such before its bytes are judged as another code page.
    if (StartsWithUtf16Mark(input.text)) {
        if (options.input_encoding != nullptr && !options.input_encoding->utf8) {
            problems.Add(input.name + " starts with the UTF-16 byte-order mark (bytes " +
                         HexByte(static_cast<unsigned char>(input.text[0])) + " " +
                         HexByte(static_cast<unsigned char>(input.text[1])) +
                         "): it is UTF-16 text, which dbfmt decodes itself; leave --input-encoding out");
            return BuildResult::kBadInput;
        }
        if (!DecodeUtf16(input, problems)) return BuildResult::kBadInput;
    } else if (LooksLikeUtf16(input.text)) {
        problems.Add(input.name +
                     " is UTF-16 text without a byte-order mark; dbfmt reads UTF-16 that starts with one: "
                     "convert it first, e.g. with iconv -f UTF-16LE -t UTF-8");
        return BuildResult::kBadInput;
    }
    if (!DecodeInput(input, options.input_encoding, options.dialect, problems)) {
        AdviseInputOptions(input, false, options, problems);
        return BuildResult::kBadInput;
    }
    ConversionOptions judged = options;
    if (!options.delimiter_given) {
        judged.dialect.delimiter = SniffDelimiter(input.text, options.dialect);
        if (judged.dialect.delimiter != options.dialect.delimiter)
            notes.notes.push_back(SniffedDelimiterNote(input.name, judged.dialect.delimiter));
    }
    return BuildFromCsvText(input, judged, table, problems, notes, progress);
}

// The decoded text, with the delimiter settled.
BuildResult BuildFromCsvText(InputText& input, const ConversionOptions& options, DbFormatter& table,
                             Problems& problems, TableNotes& notes, Progress& progress) {
    Header header;
    CsvReader reader(input.text, options.dialect);
    if (!ReadHeader(reader, input, options.dialect, header, problems, notes)) {
        AdviseInputOptions(input, true, options, problems);
        return BuildResult::kBadInput;
    }
    if (!ApplyRenames(input, options, header, problems)) return BuildResult::kBadInput;
    NameRowNames(header, notes);
    if (!ChooseFields(input, options, header, problems, notes)) return BuildResult::kBadInput;
    // --schema names fields as the header does, before --encoding converts the names.
    if (options.has_schema && !ApplySchema(input, options, header, problems)) return BuildResult::kBadInput;
    if (options.layout_template.Given() && !ApplyTemplateLayout(input, options, header, problems))
        return BuildResult::kBadInput;
    if (!CheckNames(input, options, header, problems)) return BuildResult::kBadInput;
    std::vector<bool> inferred;
    for (const FieldSpec& field : header.fields) inferred.push_back(field.type == 0);
    InferTypes(input, options, header, progress, notes);
    // --all-text asks for text: its fields are no numbers kept as text.
    if (!options.all_text) WarnDecimalCommaTexts(input, options, header, inferred, notes);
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
