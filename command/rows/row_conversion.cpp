// The rows: each row converted (row_converter.h) and added to the table
// as a record, and the warnings of the values.  The rows come from any
// RowSource, converted alike.
#include <algorithm>
#include <memory>
#include <new>
#include <string_view>

#include "layout/number_layout.h"
#include "rows/record_parts.h"
#include "rows/row_converter.h"
#include "rows/rows.h"

namespace dbfmt_cli {

namespace {

// The warnings of the values, field by field.
void AddValueWarnings(const std::vector<FieldSpec>& fields, const LongTexts& long_texts,
                      const ConversionOptions& options, const char* row_word, ValueNotes& value_notes,
                      TableNotes& notes) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::size_t count = long_texts.count[i];
        if (count != 0) {
            const std::size_t cuts = value_notes.CutsIn(i);
            const bool multibyte = options.encoding != nullptr && options.encoding->multibyte != nullptr;
            const char* encoding_word = multibyte ? "" : "UTF-8 ";
            WarningKind kind{
                "long texts", "are longer than 254 bytes, and the dBASE file keeps the first 254 of each",
                "the text files keep the whole values", count,
                "field " + fields[i].name + ", the longest " + std::to_string(long_texts.longest[i])};
            notes.WarnAbout(
                i, fields[i].name, "",
                ": " + std::to_string(count) + (count == 1 ? " value is" : " values are") +
                    " longer than 254 bytes (the longest " + std::to_string(long_texts.longest[i]) +
                    "); the dBASE file keeps the first 254 bytes of each" +
                    (cuts == 0 ? std::string()
                               : ", up to the last whole " + std::string(encoding_word) + "character (" +
                                     std::to_string(cuts) + (cuts == 1 ? " ends" : " end") +
                                     " earlier, filled with spaces); the text files keep the whole values"),
                std::move(kind));
        }
        value_notes.AddWarnings(i, fields[i], options.encoding, row_word, notes);
    }
    notes.text_cuts.swap(value_notes.cuts());
}

}  // namespace

// Names and types were checked before, so the library can refuse a field
// only for want of memory; any other refusal is a fault of this program
// and is not passed over.
BuildResult DefineFields(const InputText& input, const std::vector<FieldSpec>& fields,
                         dbfmt::WideTable& table, Problems& problems) {
    for (const FieldSpec& field : fields) {
        const std::int32_t result = table.AddField(field.type, field.encoded_name.c_str());
        if (result == DBFMT_NO_MEMORY) return BuildResult::kNoMemory;
        if (result != DBFMT_OK) {
            problems.Add(input.name + ": the library refused field " + field.name + " (result " +
                         std::to_string(result) + ")");
            return BuildResult::kBadInput;
        }
    }
    return BuildResult::kOk;
}

BuildResult DropRecords(const InputText& input, const std::vector<FieldSpec>& fields, dbfmt::WideTable& table,
                        Problems& problems) {
    std::uint16_t widths[dbfmt::kWideTableMaxFields];
    std::uint16_t decimals[dbfmt::kWideTableMaxFields];
    const int count = table.fieldCount;
    std::copy(table.fieldWidths, table.fieldWidths + count, widths);
    std::copy(table.fieldDecimals, table.fieldDecimals + count, decimals);
    table.~WideTable();
    new (&table) dbfmt::WideTable();
    const BuildResult defined = DefineFields(input, fields, table, problems);
    std::copy(widths, widths + count, table.fieldWidths);
    std::copy(decimals, decimals + count, table.fieldDecimals);
    return defined;
}

namespace {

std::string ShortRowWarning(const RowConverter& converter, const Header& header, bool no_header) {
    const long count = converter.short_rows();
    const std::size_t columns = header.input_columns;
    // With --no-header the first row gives the fields their count.
    const std::string fields =
        no_header ? "the first row's " + std::to_string(columns) + " fields"
                  : "the header's " + std::to_string(columns) + (columns == 1 ? " field" : " fields");
    const std::string line = std::to_string(converter.first_short_line());
    return count == 1
               ? "1 row has fewer cells than " + fields + ", on line " + line +
                     "; its last fields are missing values (--strict refuses such rows)"
               : std::to_string(count) + " rows have fewer cells than " + fields + ", the first on line " +
                     line + "; their last fields are missing values (--strict refuses such rows)";
}

// The text field's least width (a dBASE input's field length), where
// its values are shorter; a wider value, once in UTF-8, widens it, warned of
// for the dBASE file whose layout it changes.
void ApplyLeastWidths(const std::vector<FieldSpec>& fields, const ConversionOptions& options,
                      dbfmt::WideTable& table, TableNotes& notes) {
    for (std::size_t i = 0; i < fields.size() && i < static_cast<std::size_t>(table.fieldCount); ++i) {
        const unsigned least = fields[i].least_width;
        if (fields[i].type != 'C' || least == 0) continue;
        const unsigned width = table.fieldWidths[i];
        // The dBASE field's width; past 254 the warning of long texts tells the cut.
        const unsigned kept = width < static_cast<unsigned>(DBASE_FIELD_MAX) ? width : DBASE_FIELD_MAX;
        if (width < least) {
            table.fieldWidths[i] = static_cast<std::uint16_t>(least);
        } else if (kept > least && options.dbase_output) {
            FieldSpec kept_width = fields[i];
            kept_width.pinned = true;
            kept_width.width = least;
            notes.WarnAbout(i, fields[i].name,
                            ": its longest value takes " + std::to_string(width) + " bytes in " +
                                (options.encoding != nullptr ? options.encoding->name : "UTF-8") +
                                ", more than the input field's " + std::to_string(least) +
                                ": the dBASE field is " + std::to_string(kept) + " wide; give --schema " +
                                ShellWord(SchemaItem(kept_width)) +
                                " to keep the width, cutting such values");
        }
    }
}

// The fault that ended the rows; one of a field's column names the field
// as a value's does.
std::string SourceError(const RowSource& rows, const InputText& input, const Header& header) {
    const RowError& error = rows.error();
    const FieldSpec* field = nullptr;
    for (std::size_t i = 0; error.names_field && i < header.fields.size(); ++i) {
        if (header.ColumnNumber(i) == error.column) field = &header.fields[i];
    }
    return Where(input, error.line, error.column, field) + error.message;
}

// Where the rows' records go: into the table, or, for a first pass
// (records_in_parts), followed for the figures alone, the table's records
// staying empty; either way the stored numbers reach the number layouts
// and the pinned figures.
class RecordTaker {
public:
    RecordTaker(const std::vector<FieldSpec>& fields, bool follow_only, dbfmt::WideTable& table)
        : number_layouts_(fields), pinned_figures_(fields), follow_only_(follow_only), table_(table) {
        figures_.seen = &RecordTaker::SeeNumber;
        figures_.context = this;
    }

    std::int32_t Take(const RecordArguments& record, std::size_t field_count) {
        if (!follow_only_) return AddRecordFrom(table_, record, field_count);
        return table_.FollowRecordFrom(figures_, record.letters, record.values, field_count);
    }
    // Records taken, in full.
    std::uint32_t Records() const {
        return static_cast<std::uint32_t>(follow_only_ ? figures_.records : table_.recordCount);
    }
    // The table's figures and the numbers gathered, once every record is taken.
    void Settle() {
        if (follow_only_) {
            table_.SettleNumberWidths(figures_);
        } else {
            number_layouts_.Observe(table_);
            pinned_figures_.Observe(table_, 0);
        }
    }
    NumberLayouts& number_layouts() { return number_layouts_; }
    const PinnedFigures& pinned_figures() const { return pinned_figures_; }

private:
    static void SeeNumber(void* context, int field, const char* text, std::size_t length) {
        auto& taker = *static_cast<RecordTaker*>(context);
        const std::string_view number(text, length);
        const auto index = static_cast<std::size_t>(field);
        taker.number_layouts_.TakeNumber(index, number);
        taker.pinned_figures_.TakeNumber(static_cast<std::uint32_t>(taker.figures_.records), index, number);
    }

    NumberLayouts number_layouts_;
    PinnedFigures pinned_figures_;
    bool follow_only_;
    dbfmt::WideTable& table_;
    dbfmt::RecordFigures figures_;
};

// Adds every row of source; once a problem is found the rows after it are
// checked, so that every problem is reported, but not stored.
BuildResult AddRows(RowSource& source, InputText& input, const ConversionOptions& options,
                    const Header& header, dbfmt::WideTable& table, Problems& problems, TableNotes& notes,
                    Progress& progress, std::vector<RowPlace>* part_starts) {
    const std::vector<FieldSpec>& fields = header.fields;
    RowConverter converter(input, options, header);
    const auto taker = std::make_unique<RecordTaker>(fields, options.records_in_parts, table);
    Row row;
    unsigned rows = 0;
    if (part_starts != nullptr) part_starts->assign(1, source.place());
    for (;;) {
        const RowSource::Status status = source.Next(row);
        if (status == RowSource::Status::kEnd) break;
        if (status == RowSource::Status::kError) {
            problems.Add(SourceError(source, input, header));
            break;
        }
        if (converter.Convert(row, problems) && problems.messages.empty()) {
            const std::int32_t result = taker->Take(converter.arguments(), fields.size());
            if (result == DBFMT_NO_MEMORY) return BuildResult::kNoMemory;
            if (result != DBFMT_OK) {
                problems.Add(Where(input, row.line) + "the library refused the record (result " +
                             std::to_string(result) + ")");
                return BuildResult::kBadInput;
            }
            if (part_starts != nullptr && options.records_in_parts &&
                taker->Records() % static_cast<std::uint32_t>(options.records_per_part) == 0)
                part_starts->push_back(source.place());
        }
        if (problems.Full()) {
            problems.stopped_early = true;
            break;
        }
        if (++rows % kRowsPerReport == 0) progress.Update(source.offset());
    }
    taker->Settle();
    notes.records = taker->Records();
    AddValueWarnings(fields, converter.long_texts(), options, RowWord(input), converter.value_notes(), notes);
    converter.pinned().AddWarnings(fields, RowWord(input), notes);
    notes.missing = converter.missing_counts();
    // Before the pins: the text files' widths that the pins measure start
    // from the table's, these included.
    ApplyLeastWidths(fields, options, table, notes);
    taker->pinned_figures().Apply(table, notes);
    taker->number_layouts().Apply(converter.written_decimals(), table, notes);
    notes.text_bytes = Together(notes.text_bytes, converter.text_bytes());
    notes.wide_characters.Take(converter.wide_characters());
    // A short row may be a file cut off in its last line: said, not refused.
    if (converter.short_rows() != 0)
        notes.Warn(ShortRowWarning(converter, header, options.dialect.no_header));
    return problems.messages.empty() ? BuildResult::kOk : BuildResult::kBadInput;
}

}  // namespace

BuildResult FillTable(InputText& input, RowSource& rows, const ConversionOptions& options,
                      const Header& header, dbfmt::WideTable& table, Problems& problems, TableNotes& notes,
                      Progress& progress, std::vector<RowPlace>* part_starts) {
    const BuildResult defined = DefineFields(input, header.fields, table, problems);
    if (defined != BuildResult::kOk) return defined;
    const BuildResult added =
        AddRows(rows, input, options, header, table, problems, notes, progress, part_starts);
    rows.AddEndNotes(notes);
    return added;
}

}  // namespace dbfmt_cli
