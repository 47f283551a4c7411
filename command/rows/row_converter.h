// The converter of the rows: each cell of a row checked and converted for
// its field into the values one AddRecord call takes, with what the values
// tell (missing counts, long texts, pinned cuts, value notes).
#ifndef DBFMT_COMMAND_ROWS_ROW_CONVERTER_H
#define DBFMT_COMMAND_ROWS_ROW_CONVERTER_H

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "common/cells.h"
#include "common/fields.h"
#include "common/input_text.h"
#include "common/options.h"
#include "common/problems.h"
#include "common/row_source.h"
#include "rows/pinned_values.h"
#include "rows/record_call.h"
#include "rows/value_notes.h"
#include "values/value_parsing.h"

namespace dbfmt_cli {

// Holds one row's converted values while AddRecord copies them.
struct RowValues {
    RecordArguments arguments;
    double numbers[dbfmt::kWideTableMaxFields] = {};
    char flags[dbfmt::kWideTableMaxFields] = {};
    DateTimeText dates[dbfmt::kWideTableMaxFields] = {};
    std::string texts[dbfmt::kWideTableMaxFields];  // texts changed on the way: joined lines, code page
};

// Per text field: the values the dBASE file cuts to 254 bytes.
struct LongTexts {
    std::size_t count[dbfmt::kWideTableMaxFields] = {};
    std::size_t longest[dbfmt::kWideTableMaxFields] = {};
};

class RowConverter {
public:
    // input: its text cells are ended in place, see EndInPlace.
    RowConverter(InputText& input, const ConversionOptions& options, const Header& header)
        : input_(input),
          options_(options),
          fields_(header.fields),
          columns_(ColumnsOf(header)),
          input_columns_(header.input_columns),
          missing_(options.null_texts),
          missing_counts_(header.fields.size(), 0),
          written_decimals_(header.fields.size(), 0) {}

    // Checks one row and fills values; every problem found goes to problems.
    bool Convert(const Row& row, Problems& problems);
    // From here on the values alone: what they tell (written decimals,
    // long texts and numbers, the texts' bytes) is not gathered, for a pass
    // over rows whose notes an earlier pass took.
    void ValuesOnly() { gather_notes_ = false; }

    // Rows with fewer cells than the header has fields, and the line of the first.
    long short_rows() const { return short_rows_; }
    long first_short_line() const { return first_short_line_; }
    TextBytes text_bytes() const { return text_bytes_; }
    const WideCharacters& wide_characters() const { return wide_characters_; }

    const RecordArguments& arguments() const { return values_.arguments; }
    const LongTexts& long_texts() const { return long_texts_; }
    const PinnedValues& pinned() const { return pinned_; }
    const std::vector<long>& missing_counts() const { return missing_counts_; }
    // Per field: the most decimals a number of it shows as written (10.00: 2).
    const std::vector<std::size_t>& written_decimals() const { return written_decimals_; }
    ValueNotes& value_notes() { return value_notes_; }

private:
    static std::vector<std::size_t> ColumnsOf(const Header& header) {
        if (!header.columns.empty()) return header.columns;
        std::vector<std::size_t> columns(header.fields.size());
        for (std::size_t i = 0; i < columns.size(); ++i) columns[i] = i;
        return columns;
    }
    // Each returns false with message_ telling what is wrong with the cell.
    bool ConvertCell(const Row& row, std::size_t column, std::size_t i);
    bool RefuseValue(const FieldSpec& field, std::string_view cell, std::string_view text,
                     const ParseResult& result);
    bool FitNumber(std::string_view text, std::size_t i, long line, bool text_lost);
    bool ConvertText(std::string_view cell, bool in_text, std::size_t i);
    bool ConvertEncoding(std::string_view text, std::size_t i);
    const char* EndInPlace(std::string_view cell);
    ParseResult ParseValue(char type, std::string_view text, std::size_t i);
    std::string DateHint(const FieldSpec& field, std::string_view text) const;
    void CountLongText(std::string_view text, std::size_t i);
    // The line of the cell being converted, for the first line a warning names.
    long CellLine() const { return row_->cell_line(column_); }
    bool CheckNoNul(std::string_view cell) {
        return !(input_.holds_nul && std::memchr(cell.data(), '\0', cell.size()) != nullptr) || RefuseNul();
    }
    bool RefuseNul();
    bool Refuse(std::string message) {
        message_ = std::move(message);
        return false;
    }

    InputText& input_;
    const ConversionOptions& options_;
    const std::vector<FieldSpec>& fields_;
    const std::vector<std::size_t> columns_;  // the input column of each field
    std::size_t input_columns_;
    MissingValues missing_;
    RowValues values_;
    LongTexts long_texts_;
    PinnedValues pinned_;
    std::vector<long> missing_counts_;
    std::vector<std::size_t> written_decimals_;
    std::string ungrouped_;  // a number's text without its thousands separators
    std::string joined_;     // a value's lines joined by spaces (--join-lines)
    std::string converted_;  // a text in the --encoding code page, before it is the field's
    bool row_has_line_break_ = false;
    bool gather_notes_ = true;
    const Row* row_ = nullptr;
    std::size_t column_ = 0;     // of the cell being converted
    std::uint32_t records_ = 0;  // rows converted so far: the record of the row in hand
    ValueNotes value_notes_;
    long short_rows_ = 0;
    long first_short_line_ = 0;
    TextBytes text_bytes_ = TextBytes::kAscii;
    WideCharacters wide_characters_;
    std::string message_;
};

}  // namespace dbfmt_cli

#endif
