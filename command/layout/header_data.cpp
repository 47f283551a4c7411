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
};

Column ColumnBelow(const std::string& cell, std::size_t column, const RowCells& header,
                   const std::vector<RowCells>& below) {
    Column seen;
    for (const RowCells& row : below) {
        if (column >= row.size() || row[column].empty() || IsMissingToken(row[column])) continue;
        // A header line given again (files joined one after another) is no value.
        if (row[column] == cell && row != header) seen.repeats = true;
        const Kind kind = KindOf(row[column]);
        if (seen.any && kind != seen.kind) seen.one_kind = false;
        seen.kind = kind;
        seen.any = true;
    }
    if (!seen.one_kind) seen.kind = Kind::kText;
    return seen;
}

// Whole numbers of one step in the order of the header (2019, 2020, 2021;
// 1960, 1965, 1970): the names of numbered columns.
bool NumberedNames(const RowCells& header) {
    std::vector<long> numbers;
    for (const std::string& cell : header) {
        if (KindOf(cell) != Kind::kNumber) continue;
        char* end = nullptr;
        const long value = std::strtol(cell.c_str(), &end, 10);
        if (end == nullptr || *end != '\0') return false;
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
        } else if (kind == Kind::kNumber && column.any && column.kind == Kind::kNumber && !numbered) {
            numbers.push_back(cell);
        } else if (kind == Kind::kDate && column.any && column.kind == Kind::kDate) {
            dates.push_back(cell);
        }
    }
    const std::size_t values = repeated.size() + numbers.size() + dates.size();
    // One value among names may be a name (a year, a word the rows hold).
    if (values == 0 || (values < 2 && values < cells)) return {};
    std::string why;
    const auto add = [&why](const std::vector<std::string>& found, const char* one, const char* many) {
        if (found.empty()) return;
        why += (why.empty() ? "" : ", ") + Listed(found) + (found.size() == 1 ? one : many);
    };
    add(repeated, " comes again below it", " come again below it");
    add(numbers, " is a number above numbers", " are numbers above numbers");
    add(dates, " is a date above dates", " are dates above dates");
    return {true, why};
}

}  // namespace dbfmt_cli
