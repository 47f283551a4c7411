#include "rows/row_converter.h"

#include <cmath>
#include <cstdio>

#include "input/csv/input_dialect.h"
#include "layout/types/field_types.h"
#include "values/date_forms.h"
#include "values/decimal_comma.h"
#include "values/number_forms.h"

namespace dbfmt_cli {

namespace {

std::string ExpectedForm(char type, bool decimal_comma, DateForm date_form) {
    switch (type) {
        case 'D':
            return std::string("a date as YYYY-MM-DD, YYYYMMDD or ") + DateFormName(date_form);
        case 'T':
            return "a time as HH:MM:SS, HH:MM:SS.hh or HHMMSShh";
        case 'L':
            return "a logical value: T/F, Y/N, true/false, yes/no or 1/0";
        default:
            return decimal_comma
                       ? "a number with a decimal comma (--decimal-comma) such as 12, -3,5 or 1,25e3"
                       : "a number such as 12, -3.5 or 1.25e3";
    }
}

// Each line break (CR LF, LF or CR) becomes one space.
std::string JoinLines(std::string_view text) {
    std::string joined;
    joined.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        joined.push_back(text[i] == '\r' || text[i] == '\n' ? ' ' : text[i]);
    }
    return joined;
}

}  // namespace

bool RowConverter::Convert(const Row& row, Problems& problems) {
    if (row.size() > input_columns_) {
        const std::string fields =
            std::to_string(input_columns_) + (input_columns_ == 1 ? " field" : " fields");
        problems.Add(Where(input_, row.cell_line(input_columns_), input_columns_ + 1) + "the row has " +
                     std::to_string(row.size()) + " cells, but " +
                     (options_.dialect.no_header
                          ? "the first row, which gives the fields under --no-header, has "
                          : "the header names ") +
                     fields + RowLengthHint(options_.dialect, input_columns_, row));
        return false;
    }
    row_has_line_break_ = row.has_line_break;
    row_ = &row;
    // Each field from its column: its own place, or the one --select
    // or --exclude chose.  A short row leaves the fields after it
    // missing.
    bool ok = true;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const std::size_t column = columns_[i];
        if (column >= row.size()) {
            values_.arguments.letters[i] = fields_[i].type;
            values_.arguments.values[i] = nullptr;
            ++missing_counts_[i];
        } else if (!ConvertCell(row, column, i)) {
            problems.Add(Where(input_, row.cell_line(column), column + 1, &fields_[i]) + message_);
            ok = false;
        }
    }
    if (ok) ++records_;
    if (row.size() < input_columns_ && short_rows_++ == 0) first_short_line_ = row.line;
    return ok;
}

// AddRecord takes a C string.  A cell that is a view of the input is
// ended in place; any other is copied into a buffer that keeps its room
// from row to row.
bool RowConverter::ConvertText(std::string_view cell, bool in_text, std::size_t i) {
    std::string& text = values_.texts[i];
    std::string_view value = cell;
    if (row_has_line_break_ && HasLineBreak(cell)) {
        if (!options_.join_lines) {
            return Refuse(
                "the value holds a line break, which a text field cannot store; give --join-lines to "
                "write each line break inside a value as one space");
        }
        text = JoinLines(cell);
        value = text;
        in_text = false;
    }
    if (options_.encoding != nullptr) return ConvertEncoding(value, i);
    // For the .cpg file: once a text is no UTF-8, the rest cannot change that.
    if (gather_notes_ && options_.dbase_output && !input_.ascii && text_bytes_ != TextBytes::kOther) {
        const TextBytes bytes = ClassifyText(value);
        text_bytes_ = Together(text_bytes_, bytes);
        if (bytes == TextBytes::kUtf8) wide_characters_.Take(value);
    }
    if (fields_[i].pinned) value = value.substr(0, pinned_.FitText(fields_[i], i, value, true, CellLine()));
    if (gather_notes_) CountLongText(value, i);
    if (in_text) {
        values_.arguments.values[i] = EndInPlace(value);
    } else {
        if (value.data() != text.data()) {
            text.assign(value);
        } else {
            text.resize(value.size());  // cut to a pinned width
        }
        values_.arguments.values[i] = text.c_str();
    }
    return true;
}

// The reader has read the whole row, so the byte after the cell, the
// comma, line end or closing quote that ended it, is read no more: a NUL
// over it makes the cell a C string.  At the end of the text the string's
// own NUL is there already.
const char* RowConverter::EndInPlace(std::string_view cell) {
    const std::size_t end = static_cast<std::size_t>(cell.data() - input_.text.data()) + cell.size();
    if (end < input_.text.size()) input_.text[end] = '\0';
    return cell.data();
}

// The converted text is made in a buffer of the converter's and swapped
// with the field's, so that once both have grown no cell allocates.
bool RowConverter::ConvertEncoding(std::string_view text, std::size_t i) {
    std::string problem;
    Substitution* substitution = value_notes_.SubstitutionOf(i, options_.substitute);
    const std::size_t substituted = substitution->count;
    converted_.clear();
    if (!ConvertFromUtf8(*options_.encoding, text, converted_, problem, substitution)) return Refuse(problem);
    value_notes_.NoteSubstitutionLine(i, substituted, CellLine());
    std::string& kept = values_.texts[i];
    kept.swap(converted_);
    if (fields_[i].pinned) {
        const std::size_t fit = pinned_.FitText(fields_[i], i, kept, options_.encoding->utf8, CellLine());
        kept.resize(WholeCharacterCut(options_.encoding, kept, fit));
    }
    if (gather_notes_) CountLongText(kept, i);
    values_.arguments.values[i] = kept.c_str();
    return true;
}

void RowConverter::CountLongText(std::string_view text, std::size_t i) {
    const std::size_t length = text.size();
    if (options_.dbase_output && length > static_cast<std::size_t>(DBASE_FIELD_MAX)) {
        ++long_texts_.count[i];
        if (length > long_texts_.longest[i]) long_texts_.longest[i] = length;
        if (options_.encoding == nullptr || options_.encoding->utf8) {
            value_notes_.NoteLongUtf8Text(i, text, records_);
        } else if (options_.encoding->multibyte != nullptr) {
            value_notes_.NoteCut(i, WholeCharacterCut(options_.encoding, text, DBASE_FIELD_MAX), records_);
        }
    }
}

// Parses a value cell for field i of the type into values.
ParseResult RowConverter::ParseValue(char type, std::string_view text, std::size_t i) {
    switch (type) {
        case 'D':
            values_.arguments.values[i] = values_.dates[i].data();
            return ParseDate(text, values_.dates[i], options_.date_form);
        case 'T':
            values_.arguments.values[i] = values_.dates[i].data();
            return ParseTime(text, values_.dates[i]);
        case 'L':
            values_.arguments.values[i] = &values_.flags[i];
            return ParseLogical(text, values_.flags[i]);
        default:
            values_.arguments.values[i] = &values_.numbers[i];
            return options_.decimal_comma ? ParseCommaNumber(text, values_.numbers[i])
                                          : ParseNumber(text, values_.numbers[i]);
    }
}

// A number of a pinned field, rounded to its decimals on the digits of
// its text, then read again: the double of the rounded text.  One of more
// than 15 significant digits after rounding is kept at 15, with the
// warning an unpinned one gets (but for an integer, whose lost text has
// its own).
bool RowConverter::FitNumber(std::string_view text, std::size_t i, long line, bool text_lost) {
    const char point = options_.decimal_comma ? ',' : '.';
    RoundedDecimal rounded;
    bool digits_lost = false;
    if (!pinned_.FitNumber(fields_[i], i, text, point, line, rounded, digits_lost, message_)) return false;
    // -0 is that number at any decimals, as the table stores it unpinned.
    const bool negative_zero = values_.numbers[i] == 0 && std::signbit(values_.numbers[i]);
    ParseNumber(rounded.text, values_.numbers[i]);
    if (negative_zero && fields_[i].width >= 2) values_.numbers[i] = -0.0;
    if (digits_lost && !text_lost) value_notes_.NoteLongNumber(i, text, values_.numbers[i], line);
    return true;
}

// For a cell of a D field that is no date: the option that reads it, or
// the type that keeps a date with a time of day.
std::string RowConverter::DateHint(const FieldSpec& field, std::string_view text) const {
    if (IsIsoDateTime(text))
        return " (a date with a time of day, which no dBASE III field holds; " +
               SchemaOption(field.name, 'C') + " keeps it as text)";
    return DateFormHint(text, options_.date_form);
}

bool RowConverter::RefuseNul() {
    return Refuse(
        input_.kind == InputKind::kDbase
            ? "the value holds a NUL byte, which no output stores; leave the field out with --exclude"
            : "the value holds a NUL byte (is the input a text file?)");
}

// Why a value cell that is no value of its field's type is refused: in a
// function of its own, so that the conversion of every other cell does
// not set up room for the message's strings.
bool RowConverter::RefuseValue(const FieldSpec& field, std::string_view cell, std::string_view text,
                               const ParseResult& result) {
    if (result.status == ParseStatus::kBadForm) {
        return Refuse("expected " + ExpectedForm(field.type, options_.decimal_comma, options_.date_form) +
                      ", found " + Quoted(Excerpt(cell)) +
                      (field.type == 'D'
                           ? DateHint(field, text)
                           : NumberFormHint(field.type, text, options_.decimal_comma, options_.thousands)));
    }
    return Refuse(Quoted(Excerpt(text)) + " is not a " +
                  (field.type == 'F' || field.type == 'N' ? "usable " : "real ") + TypeNoun(field.type) +
                  ": " + result.reason + (field.type == 'D' ? DateHint(field, text) : ""));
}

// Converts the cell of the column for its field i into values.
bool RowConverter::ConvertCell(const Row& row, std::size_t column, std::size_t i) {
    const FieldSpec& field = fields_[i];
    const std::string_view cell = row.cell(column);
    values_.arguments.letters[i] = field.type;
    column_ = column;
    if (field.type == 'C') {
        if (missing_.IsMissingText(cell)) {
            values_.arguments.values[i] = nullptr;
            ++missing_counts_[i];
            return true;
        }
        if (!CheckNoNul(cell)) return false;
        return ConvertText(cell, row.cell_endable(column), i);
    }
    std::string_view text = TrimBlanks(cell);
    if (missing_.IsMissingValue(cell, text)) {
        values_.arguments.values[i] = nullptr;
        ++missing_counts_[i];
        return true;
    }
    if (!CheckNoNul(cell)) return false;
    if (options_.join_lines && row_has_line_break_ && HasLineBreak(text)) {
        joined_ = JoinLines(text);
        text = TrimBlanks(joined_);
    }
    const char point = options_.decimal_comma ? ',' : '.';
    if (options_.thousands != 0 && (field.type == 'N' || field.type == 'F'))
        text = WithoutThousands(text, options_.thousands, point, ungrouped_);
    // Made in place: assigning a result would move its string each time.
    const ParseResult result = ParseValue(field.type, text, i);
    if (result.status != ParseStatus::kOk) return RefuseValue(field, cell, text, result);
    if (field.type == 'D' || field.type == 'T' || field.type == 'L') return true;
    const bool text_lost = gather_notes_ && NumberLosesText(text);
    if (text_lost) value_notes_.NoteLostNumber(i, text, CellLine());
    // A pinned field rounds on the digits of the text: the digits lost
    // are those of the rounded number.
    if (field.pinned && !field.kept_from_input) return FitNumber(text, i, CellLine(), text_lost);
    if (gather_notes_ && !text_lost && NumberLosesDigits(text, point))
        value_notes_.NoteLongNumber(i, text, values_.numbers[i], CellLine());
    // The decimals a layout the values choose shows: as written.
    if (gather_notes_ && !field.pinned && text.find(point) != std::string_view::npos) {
        const std::size_t decimals = WrittenDecimals(text, point);
        if (decimals > written_decimals_[i]) written_decimals_[i] = decimals;
    }
    // A dBASE input's own layout takes its values as its file holds them,
    // neither rounded to its decimals nor refused for its width: the
    // dBASE writer writes each in the field as the input had it (at the
    // 15 digits the table keeps), and the text files give what readers of
    // the input read.  Only a number that its 15 digits make too long for
    // the field (9999999999999999999, 1e+19, in N(19,15)) would leave the
    // dBASE field without it: refused.
    if (field.kept_from_input && options_.dbase_output)
        return FitKeptNumber(field, text, values_.numbers[i], message_);
    return true;
}

}  // namespace dbfmt_cli
