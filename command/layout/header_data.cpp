#include "layout/header_data.h"

#include <cstdlib>

#include "common/cells.h"
#include "encodings/code_pages.h"
#include "layout/types/type_inference.h"
#include "values/decimal_comma.h"
#include "values/value_parsing.h"

namespace dbfmt_cli {

namespace {

// Cases a reason names before it ends with "..."; the cells quoted are cut
// to this many bytes, so that the warning stays one short line.
constexpr std::size_t kReasonsShown = 3;
constexpr std::size_t kCellShown = 24;

enum class Reading { kNeither, kValue, kName };
enum class Kind { kText, kNumber, kDate, kLogical };

Kind KindOf(const std::string& cell) {
    if (IsNumber(cell) || IsCommaNumber(cell)) return Kind::kNumber;
    DateTimeText date{};
    if (ParseDate(cell, date).status == ParseStatus::kOk) return Kind::kDate;
    char flag = 0;
    if (ParseLogical(cell, flag).status == ParseStatus::kOk) return Kind::kLogical;
    return Kind::kText;
}

// What column holds below the header: the kind every value shares (kText
// when they differ or there are none), and whether cell is one of them.
struct Column {
    bool any = false;
    bool one_kind = true;
    Kind kind = Kind::kText;
    bool repeats = false;
    bool counts_on = false;  // the first values below go on from the cell by one: 0 above 1, 2, 3
    bool same_form = false;  // every value below starts as the cell does: 1/tcp above 2/udp
};

// Values below a whole number that must each be one more than the one
// above for the column to be a count that the header's cell starts.
constexpr std::size_t kCountRun = 3;

// "9/" for "1/tcp/udp": digits and the mark after them, which codes of
// one form share; empty where the cell starts otherwise, or with a number
// (a point or comma after the digits), or is digits alone.
std::string LeadingForm(const std::string& cell) {
    std::size_t digits = 0;
    while (digits < cell.size() && cell[digits] >= '0' && cell[digits] <= '9') ++digits;
    if (digits == 0 || digits == cell.size()) return {};
    const char mark = cell[digits];
    const bool letter = (mark >= 'a' && mark <= 'z') || (mark >= 'A' && mark <= 'Z');
    if (letter || mark == ' ' || mark == '\t' || mark == '.' || mark == ',' ||
        static_cast<unsigned char>(mark) >= 0x80)
        return {};
    return std::string("9") + mark;
}

bool WholeNumber(const std::string& cell, long& value) {
    if (cell.empty() || cell.size() > 9) return false;
    value = 0;
    for (char c : cell) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// The column's first kCountRun values are cell + 1, cell + 2, ...: a line
// number or a code counted from the header's line on, as nmap and
// /etc/protocols number their rows.
bool CountsOn(const std::string& cell, std::size_t column, const std::vector<RowCells>& below) {
    long expected = 0;
    if (below.size() < kCountRun || !WholeNumber(cell, expected)) return false;
    for (std::size_t i = 0; i < kCountRun; ++i) {
        long value = 0;
        if (column >= below[i].size() || !WholeNumber(below[i][column], value) || value != ++expected)
            return false;
    }
    return true;
}

Column ColumnBelow(const std::string& cell, std::size_t column, const RowCells& header,
                   const std::vector<RowCells>& below) {
    Column seen;
    const std::string form = LeadingForm(cell);
    std::size_t of_form = 0;
    std::size_t values = 0;
    for (const RowCells& row : below) {
        if (column >= row.size() || row[column].empty() || IsMissingToken(row[column])) continue;
        // A header line given again (files joined one after another) is no value.
        if (row[column] == cell && row != header) seen.repeats = true;
        ++values;
        if (!form.empty() && LeadingForm(row[column]) == form) ++of_form;
        const Kind kind = KindOf(row[column]);
        if (seen.any && kind != seen.kind) seen.one_kind = false;
        seen.kind = kind;
        seen.any = true;
    }
    if (!seen.one_kind) seen.kind = Kind::kText;
    seen.counts_on = CountsOn(cell, column, below);
    seen.same_form = values >= kCountRun && of_form == values;
    return seen;
}

constexpr long kLargestNumberedName = 1000000000;

// Whole numbers of one step in the order of the header (2019, 2020, 2021;
// 1960, 1965, 1970): the names of numbered columns.
bool NumberedNames(const RowCells& header) {
    std::vector<long> numbers;
    for (const std::string& cell : header) {
        if (KindOf(cell) != Kind::kNumber) continue;
        char* end = nullptr;
        const long value = std::strtol(cell.c_str(), &end, 10);
        if (end == nullptr || *end != '\0') return false;
        // Numbered columns are years and counts; a number past a billion
        // is no such name, and the steps between those below cannot overflow.
        if (value > kLargestNumberedName || value < -kLargestNumberedName) return false;
        numbers.push_back(value);
    }
    // Two numbers are a run when they follow each other (2019, 2020).
    if (numbers.size() < 2) return false;
    const long step = numbers[1] - numbers[0];
    if (numbers.size() == 2 && step != 1) return false;
    for (std::size_t i = 1; i < numbers.size(); ++i) {
        if (step == 0 || numbers[i] - numbers[i - 1] != step) return false;
    }
    return true;
}

std::string Shown(const std::string& cell) {
    return cell.size() <= kCellShown ? cell : cell.substr(0, WholeCharacterPrefix(cell, kCellShown)) + "...";
}

// "a, b and c" of the first kReasonsShown, "a, b, c, ..." past them.
std::string Listed(const std::vector<std::string>& cells) {
    std::string text;
    for (std::size_t i = 0; i < cells.size() && i < kReasonsShown; ++i) {
        const bool last = i + 1 == cells.size();
        text += (i == 0 ? "" : last ? " and " : ", ") + Shown(cells[i]);
    }
    return cells.size() > kReasonsShown ? text + ", ..." : text;
}

}  // namespace

DataReading ReadsAsData(const RowCells& header, const std::vector<RowCells>& below) {
    const bool numbered = NumberedNames(header);
    std::vector<std::string> repeated, numbers, dates;
    std::size_t cells = 0;
    bool count = false;  // some cell starts a count that its column goes on with
    std::vector<std::string> forms;
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::string& cell = header[i];
        if (cell.empty() || IsMissingToken(cell)) continue;
        ++cells;
        const Column column = ColumnBelow(cell, i, header, below);
        const Kind kind = KindOf(cell);
        // A word above numbers, dates or logical words names them.
        if (kind == Kind::kText && column.any && column.kind != Kind::kText) return {};
        if (column.repeats) {
            repeated.push_back(cell);
        } else if (kind == Kind::kText && column.same_form) {
            forms.push_back(cell);
        } else if (kind == Kind::kNumber && column.any && column.kind == Kind::kNumber && !numbered) {
            numbers.push_back(cell);
            count = count || column.counts_on;
        } else if (kind == Kind::kDate && column.any && column.kind == Kind::kDate) {
            dates.push_back(cell);
        }
    }
    const std::size_t values = repeated.size() + numbers.size() + dates.size() + forms.size();
    // One value among names may be a name (a year, a word the rows hold),
    // but not the start of a count that its column goes on with, nor a
    // code of the form of every value below it.
    if (values == 0 || (values < 2 && values < cells && !count && forms.empty())) return {};
    std::string why;
    const auto add = [&why](const std::vector<std::string>& found, const char* one, const char* many) {
        if (found.empty()) return;
        why += (why.empty() ? "" : ", ") + Listed(found) + (found.size() == 1 ? one : many);
    };
    add(repeated, " comes again below it", " come again below it");
    add(numbers, count ? " is a number above numbers that count on from it" : " is a number above numbers",
        " are numbers above numbers");
    add(dates, " is a date above dates", " are dates above dates");
    add(forms, " has the form of the values below it", " have the form of the values below them");
    return {true, why};
}

}  // namespace dbfmt_cli
