// What the lines below the header tell about it: a title, a count line
// (506,13 above a header of 14 names) or data in its place, and the
// --skip-lines N or --no-header that reads the file, N counted from the
// file: the first line whose cell count the lines below it share.
#include "common/cells.h"
#include "input/csv/csv_reader.h"
#include "layout/header_data.h"
#include "layout/layout.h"
#include "layout/types/field_types.h"
#include "layout/types/type_inference.h"
#include "values/decimal_comma.h"
#include "values/value_parsing.h"

namespace dbfmt_cli {

namespace {

// Rows read ahead of the header to judge it; files with a longer preamble
// get no hint.
constexpr std::size_t kRowsAhead = 24;
// Rows that must follow a row with its cell count for that count to be
// the table's.
constexpr std::size_t kRowsAgreeing = 3;

bool IsNumberCell(std::string_view cell) {
    const std::string_view text = TrimBlanks(cell);
    return IsNumber(text) || IsCommaNumber(text);
}

// What is known of one row read ahead.
struct RowShape {
    long line = 0;
    std::size_t cells = 0;
    bool title = false;      // a title cell, the others empty
    bool data = false;       // its first cell a number, the others numbers or empty
    bool index = false;      // numbers in two cells or more, the others empty: column numbers
    bool has_empty = false;  // some cell empty
    bool comment = false;    // its first cell starts with #
};

RowShape ShapeOf(const Row& row) {
    RowShape shape;
    shape.line = row.line;
    shape.cells = row.size();
    shape.title = IsTitleLine(row);
    shape.data = row.size() > 0 && IsNumberCell(row.cell(0));
    shape.comment = row.size() > 0 && !row.cell(0).empty() && row.cell(0)[0] == '#';
    std::size_t numbers = 0;
    for (std::size_t i = 0; i < row.size(); ++i) {
        const bool empty = TrimBlanks(row.cell(i)).empty();
        shape.has_empty = shape.has_empty || empty;
        if (!empty && IsNumberCell(row.cell(i))) ++numbers;
        // A row of data holds numbers, and the words exports write for none.
        if (!empty && !IsNumberCell(row.cell(i)) && !IsMissingToken(TrimBlanks(row.cell(i))))
            shape.data = false;
    }
    shape.index = numbers >= 2 && numbers + (TrimBlanks(row.cell(0)).empty() ? 1 : 0) == row.size();
    return shape;
}

// The cell count of the table's rows: that of the first row whose count
// the rows after it share; 0 when no row has it.
std::size_t TableCells(const std::vector<RowShape>& rows) {
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        bool agree = true;
        for (std::size_t j = i + 1; j < rows.size() && j <= i + kRowsAgreeing; ++j)
            agree = agree && rows[j].cells == rows[i].cells;
        if (agree) return rows[i].cells;
    }
    return 0;
}

// The row that should be the header: the first of the table's cell count
// that is no title, passing over a line of numbers above a line of names
// (an index line, as ,1,2,3 below a title: below no title, such a line
// is the header of a matrix with row names); npos when none is.
std::size_t HeaderRow(const std::vector<RowShape>& rows, std::size_t cells) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RowShape& row = rows[i];
        if (row.cells != cells || row.title) continue;
        const bool above_names = i + 1 < rows.size() && rows[i + 1].cells == cells && !rows[i + 1].data;
        if (row.data && above_names) continue;
        if (row.index && above_names && i > 0 && rows[i - 1].title) continue;
        return i;
    }
    return std::string::npos;
}

// Every row above the header row starts with #: comments, which
// --comment passes over wherever they stand.
bool CommentsAbove(const std::vector<RowShape>& rows, std::size_t header_row, const CsvDialect& dialect) {
    if (dialect.comment != 0 || header_row == 0) return false;
    for (std::size_t i = 0; i < header_row; ++i) {
        if (!rows[i].comment) return false;
    }
    return !rows[header_row].comment;
}

// The options of the way out: "--skip-lines 2", "--no-header",
// "--comment '#'"; empty for no row.
std::string WayOutOptions(const std::vector<RowShape>& rows, std::size_t header_row,
                          const CsvDialect& dialect) {
    if (header_row == std::string::npos) return {};
    const RowShape& row = rows[header_row];
    const bool comments = CommentsAbove(rows, header_row, dialect);
    std::string skip = comments       ? "--comment '#'"
                       : row.line > 1 ? "--skip-lines " + std::to_string(row.line - 1)
                                      : "";
    if (!row.data) return skip;
    return skip.empty() ? "--no-header" : skip + " --no-header";
}

// "give --skip-lines 2, which reads the header from line 3", or with
// --no-header when that line is data; empty for no row.
std::string WayOut(const std::vector<RowShape>& rows, std::size_t header_row, const CsvDialect& dialect) {
    const std::string options = WayOutOptions(rows, header_row, dialect);
    if (options.empty()) return {};
    const RowShape& row = rows[header_row];
    const std::string line = std::to_string(row.line);
    if (CommentsAbove(rows, header_row, dialect))
        return "give " + options +
               ", which passes over the lines that start with # (and the rest of a line after an unquoted "
               "#)" +
               (row.data ? " and reads line " + line + " on as data" : "");
    if (!row.data) return "give " + options + ", which reads the header from line " + line;
    return "give " + options + ", which reads line " + line + " on as data";
}

// "506, 13": the first cells of the header that are not empty.
std::string FirstCells(const Row& row) {
    std::string text;
    std::size_t shown = 0;
    for (std::size_t i = 0; i < row.size(); ++i) {
        const std::string_view cell = TrimBlanks(row.cell(i));
        if (cell.empty()) continue;
        if (shown++ == 3) return text + ", ...";
        text += (text.empty() ? "" : ", ") + Excerpt(cell, kShownNameMax);
    }
    return text;
}

std::string Cells(std::size_t count) { return std::to_string(count) + (count == 1 ? " cell" : " cells"); }

// The shapes of the first rows, header the first.
RowCells TrimmedCells(const Row& row) {
    RowCells cells;
    for (std::size_t i = 0; i < row.size(); ++i) cells.emplace_back(TrimBlanks(row.cell(i)));
    return cells;
}

// The shapes of the first lines, the header's row kept; the cells of the
// lines below it too where below is given.
std::vector<RowShape> ShapesAhead(const InputText& input, const CsvDialect& dialect, Row& header,
                                  std::vector<RowCells>* below = nullptr) {
    CsvReader reader(input.text, dialect);
    Row row;
    std::vector<RowShape> rows;
    while (rows.size() <= kRowsAhead && reader.Next(rows.empty() ? header : row) == RowSource::Status::kRow) {
        rows.push_back(ShapeOf(rows.empty() ? header : row));
        if (rows.size() > 1 && below != nullptr) below->push_back(TrimmedCells(row));
    }
    return rows;
}

// A header that starts with #, where the lines read with --comment '#'
// agree on another cell count (or on one at all, past a comment block
// longer than the rows read ahead): comments above the table, or numpy's
// "# x y z" above rows of numbers.
HeaderHint CommentHint(const InputText& input, const CsvDialect& dialect, const RowShape& first,
                       std::size_t cells) {
    CsvDialect commented = dialect;
    commented.comment = '#';
    Row header;
    std::vector<RowCells> below;
    const std::vector<RowShape> rows = ShapesAhead(input, commented, header, &below);
    HeaderHint hint;
    const std::size_t table_cells = TableCells(rows);
    if (table_cells == 0 || (cells == table_cells && first.cells == cells)) return hint;
    const RowShape& table = rows[0];
    // Past the comments, a first line of words can be a record too
    // ("tcpmux 1/tcp 0.001995" above "tcpmux 1/udp 0.001236").
    const bool data = table.data || ReadsAsData(TrimmedCells(header), below).data;
    hint.options = data ? "--comment '#' --no-header" : "--comment '#'";
    const std::string line = std::to_string(table.line);
    hint.error =
        Where(input, first.line) + "the header starts with # and has " + Cells(first.cells) +
        ", but the lines that do not start with # have " + std::to_string(table_cells) +
        "; when those that do are comments, give " + hint.options +
        ", which passes over them (and the rest of a line after an unquoted #)" +
        (data ? " and reads line " + line + " on as data" : " and reads the header from line " + line);
    return hint;
}

}  // namespace

bool IsTitleLine(const Row& row) {
    if (row.size() < 2 || TrimBlanks(row.cell(0)).empty()) return false;
    FieldSpec first;
    std::string error;
    if (!SplitTypedName(row.cell(0), first, error) || first.type != 0) return false;
    for (std::size_t i = 1; i < row.size(); ++i) {
        if (!TrimBlanks(row.cell(i)).empty()) return false;
    }
    return true;
}

namespace {

// "give --no-header, which reads line 3 on as data", after the lines
// --skip-lines passes over.
std::string DataWayOut(long line) {
    const std::string from = ", which reads line " + std::to_string(line) + " on as data";
    if (line == 1) return "give --no-header" + from;
    return "give --skip-lines " + std::to_string(line - 1) + " --no-header" + from;
}

// R's write.table leaves out the header cell above the row names; its
// write.csv, and pandas, leave it empty: the other cells name the fields.
bool LacksRowNamesCell(const std::vector<RowShape>& rows, std::size_t cells, const RowCells& header) {
    const RowShape& first = rows[0];
    if (first.cells < 2 || first.data) return false;
    if (first.cells + 1 == cells) return rows.size() > 1 && rows[1].cells == cells;
    if (!header[0].empty() || (cells != 0 && cells != first.cells)) return false;
    for (std::size_t i = 1; i < header.size(); ++i) {
        if (header[i].empty()) return false;
    }
    return true;
}

}  // namespace

HeaderHint JudgeHeader(const InputText& input, const CsvDialect& dialect) {
    Row header;
    std::vector<RowCells> below;
    const std::vector<RowShape> rows = ShapesAhead(input, dialect, header, &below);
    HeaderHint hint;
    if (rows.empty()) return hint;
    const RowShape& first = rows[0];
    const std::size_t cells = TableCells(rows);
    if (first.comment && dialect.comment == 0) {
        hint = CommentHint(input, dialect, first, cells);
        if (!hint.error.empty()) return hint;
    }
    const std::size_t header_row = cells == 0 ? std::string::npos : HeaderRow(rows, cells);
    const std::string way_out = WayOut(rows, header_row, dialect);
    const std::string where = Where(input, first.line);
    const std::string line = std::to_string(first.line);
    if (first.title) {
        hint.options = way_out.empty() ? "--skip-lines " + line : WayOutOptions(rows, header_row, dialect);
        hint.error = where + "the header names one field and leaves the other " +
                     std::to_string(first.cells - 1) + " cells empty; when line " + line +
                     " is a title above the header, " +
                     (way_out.empty() ? "give --skip-lines " + line : way_out);
        return hint;
    }
    const RowCells header_cells = TrimmedCells(header);
    const DataReading data = first.data ? DataReading{} : ReadsAsData(header_cells, below);
    // A header of one name less than its rows, or whose first cell alone
    // is empty, is R's (or pandas') with row names in the first column.
    if (!data.data && LacksRowNamesCell(rows, cells, header_cells)) {
        hint.row_names = first.cells + 1 == cells ? RowNames::kCellLeftOut : RowNames::kCellEmpty;
        return hint;
    }
    if (cells != 0 && first.cells < cells && !way_out.empty()) {
        hint.options = WayOutOptions(rows, header_row, dialect);
        hint.error = where + "the header has " + Cells(first.cells) + ", but the lines below it have " +
                     std::to_string(cells) + "; when line " + line +
                     " is no header (a title, a count of rows and columns), " + way_out;
        return hint;
    }
    if (data.data) {
        const std::string reading = "the header (line " + line + ") reads as data, not names: " + data.why;
        hint.numbers = reading + "; when line " + line + " is no header, " + DataWayOut(first.line);
        if (!first.has_empty)
            hint.warning = reading + "; when line " + line + " is data, " + DataWayOut(first.line);
        return hint;
    }
    if (!first.data) return hint;
    const std::string numbers =
        "the header (line " + line + ") holds numbers, no names: " + FirstCells(header);
    const std::string data_hint = way_out.empty() ? "give --no-header" : way_out;
    hint.numbers = numbers + "; when line " + line + " is no header, " + data_hint;
    if (!first.has_empty) hint.warning = numbers + "; when line " + line + " is data, " + data_hint;
    return hint;
}

}  // namespace dbfmt_cli
