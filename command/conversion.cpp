#include "conversion.h"

#include <memory>
#include <utility>
#include <vector>

#include "layout/input_formats.h"
#include "layout/layout.h"
#include "output/code_page_note.h"
#include "output/display_columns.h"
#include "rows/record_parts.h"
#include "rows/rows.h"

namespace dbfmt_cli {

namespace {

// The input as it stands, its text read again (InputBytes::ReadAgain):
// mapped again where it is mapped, so that no copy of it is held; false
// where that fails.
bool ReadAgain(InputText& input, InputText& again) {
    InputBytes text = std::move(input.text);
    again = input;  // all but the text
    input.text = std::move(text);
    return input.text.ReadAgain(again.text);
}

// The records of the second pass: the rows that the first pass filled
// the table from, read again from the text as it stood then (the file
// mapped again, or a copy).
class StreamedRecords : public TableParts {
public:
    StreamedRecords(std::unique_ptr<InputFormat> format, InputText input, const ConversionOptions& options,
                    const Header& header, const dbfmt::WideTable& figures, std::uint32_t records,
                    std::vector<RowPlace> part_starts)
        : format_(std::move(format)),
          input_(std::move(input)),
          options_(options),
          header_(header),
          figures_(figures),
          records_(records),
          part_starts_(std::move(part_starts)) {}

    std::int32_t ForEachPart(const PartTake& take, const PartRendering* rendering) override {
        InputText work;  // ended in place as the rows are converted
        if (!ReadAgain(input_, work)) return DBFMT_NO_MEMORY;
        PartRows rows;
        rows.from = [&](const InputText& text, RowPlace place) {
            return format_->RowsFrom(text, header_, place);
        };
        rows.end_cells_in_place = format_->EndsCellsInPlace();
        return ConvertInParts(work, rows, part_starts_, options_, header_, figures_, rendering, take);
    }
    std::uint32_t Records() const override { return records_; }
    // An input of ASCII alone gives records of ASCII alone.
    bool MayHoldBytesBeyondAscii() const override {
        return !input_.ascii || NamesHoldBytesBeyondAscii(figures_);
    }

private:
    std::unique_ptr<InputFormat> format_;
    InputText input_;
    ConversionOptions options_;
    Header header_;
    const dbfmt::WideTable& figures_;
    std::uint32_t records_;
    std::vector<RowPlace> part_starts_;  // where each part's rows start, as the first pass found them
};

// The steps every input takes, in order; its kind supplies the steps
// marked format.  kept: when given, the text as the rows read it (before
// they end its cells in place), for a second pass over the rows, and
// part_starts where each of its parts starts.
BuildResult BuildFrom(InputFormat& format, InputText& input, ConversionOptions& options, Header& header,
                      InputText* kept, std::vector<RowPlace>* part_starts, dbfmt::WideTable& table,
                      Problems& problems, TableNotes& notes, Progress& progress) {
    if (!format.Open(input, options, problems, notes)) return BuildResult::kBadInput;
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
    if (kept != nullptr && !ReadAgain(input, *kept)) return BuildResult::kNoMemory;
    const std::unique_ptr<RowSource> rows = format.Rows(input, header);
    return FillTable(input, *rows, options, header, table, problems, notes, progress, part_starts);
}

std::unique_ptr<InputFormat> FormatOf(const InputText& input) {
    return input.kind == InputKind::kDbase ? DbaseFormat() : CsvFormat();
}

}  // namespace

BuildResult BuildTable(InputText& input, const ConversionOptions& given, dbfmt::WideTable& table,
                       Problems& problems, TableNotes& notes, Progress& progress) {
    const std::unique_ptr<InputFormat> format = FormatOf(input);
    ConversionOptions options = given;
    Header header;
    const BuildResult built =
        BuildFrom(*format, input, options, header, nullptr, nullptr, table, problems, notes, progress);
    if (built == BuildResult::kOk) NoteUtf8Dbase(options, notes);
    return built;
}

BuildResult BuildInParts(InputText& input, const ConversionOptions& given, dbfmt::WideTable& table,
                         Problems& problems, TableNotes& notes, Progress& progress,
                         std::unique_ptr<TableParts>& parts) {
    std::unique_ptr<InputFormat> format = FormatOf(input);
    ConversionOptions options = given;
    options.records_in_parts = true;
    Header header;
    InputText kept;
    std::vector<RowPlace> part_starts;
    const BuildResult built =
        BuildFrom(*format, input, options, header, &kept, &part_starts, table, problems, notes, progress);
    if (built != BuildResult::kOk) return built;
    NoteUtf8Dbase(options, notes);
    input.text = std::string();  // the first pass's, ended in place: read no more
    parts.reset(new StreamedRecords(std::move(format), std::move(kept), options, header, table, notes.records,
                                    std::move(part_starts)));
    return built;
}

}  // namespace dbfmt_cli
