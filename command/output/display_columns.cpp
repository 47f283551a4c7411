#include "output/display_columns.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "encodings/code_pages.h"
#include "encodings/display_width.h"

namespace dbfmt_cli {

namespace {

constexpr std::size_t kCellGap = 2;
constexpr std::uint16_t kLongTexts = UINT16_MAX;  // a "C" width that says "longer than this"

bool AnyHighByte(const char* text) {
    for (; *text != '\0'; ++text) {
        if (static_cast<unsigned char>(*text) >= 0x80) return true;
    }
    return false;
}

// The stored values of a record, in field order (a record ended early
// reads as empty values).
std::vector<std::string_view> StoredValues(const dbfmt::WideTable& table, const char* text) {
    std::vector<std::string_view> values(static_cast<std::size_t>(table.fieldCount));
    const char* at = text;
    for (std::string_view& value : values) {
        const char* end = at;
        while (*end != '\n' && *end != '\0') ++end;
        value = std::string_view(at, static_cast<std::size_t>(end - at));
        at = *end == '\n' ? end + 1 : end;
    }
    return values;
}

// A date YYYYMMDD as MM/DD/YYYY, a time HHMMSShh as HH:MM:SS.hh; a shorter
// value fills the groups it can and keeps every separator, as the library
// shows it.
std::string DateOrTimeForm(std::string_view stored, char type) {
    if (stored.empty()) return std::string();
    struct Group {
        char separator;
        std::size_t first, length;
    };
    static const Group kDate[] = {{0, 4, 2}, {'/', 6, 2}, {'/', 0, 4}};
    static const Group kTime[] = {{0, 0, 2}, {':', 2, 2}, {':', 4, 2}, {'.', 6, 2}};
    const std::string_view value = stored.substr(0, 8);
    std::string form;
    const auto add = [&](const Group& group) {
        if (group.separator != 0) form.push_back(group.separator);
        if (group.first < value.size()) form.append(value.substr(group.first, group.length));
    };
    if (type == 'D') {
        for (const Group& group : kDate) add(group);
    } else {
        for (const Group& group : kTime) add(group);
    }
    return form;
}

// A number in point form with the zeros up to the decimal count; with no
// decimals, without the point that ends a whole number.
std::string NumberForm(std::string_view stored, std::uint16_t decimals) {
    std::string form(stored);
    if (decimals == 0) {
        if (!form.empty() && form.back() == '.') form.pop_back();
        return form;
    }
    const std::size_t start = !form.empty() && form[0] == '-' ? 1 : 0;
    const std::size_t point = form.find('.', start);
    const auto digits = [&](std::size_t from, std::size_t to) {
        return std::all_of(form.begin() + static_cast<long>(from), form.begin() + static_cast<long>(to),
                           [](char c) { return c >= '0' && c <= '9'; });
    };
    if (point == std::string::npos || point == start || !digits(start, point) ||
        !digits(point + 1, form.size()))
        return form;
    const std::size_t fraction = form.size() - point - 1;
    if (fraction < decimals) form.append(decimals - fraction, '0');
    return form;
}

// What the file shows of a stored value.
std::string DisplayForm(const dbfmt::WideTable& table, int field, std::string_view stored) {
    const char type = table.fieldTypes[field];
    const std::uint16_t width = table.fieldWidths[field];
    switch (type) {
        case 'D':
        case 'T':
            return DateOrTimeForm(stored, type);
        case 'N':
        case 'F':
            return NumberForm(stored, table.fieldDecimals[field]);
        default:
            // A text longer than a width a host set is cut there, at a
            // whole character.
            if (type == 'C' && width == kLongTexts) return std::string(stored);
            return std::string(stored.substr(0, WholeCharacterCut(nullptr, stored, width)));
    }
}

// Calls take(field, shown) for each value of each record, in order, and
// end_line() after each record.
template <class Take, class EndLine>
void ForEachValue(const dbfmt::WideTable& table, Take take, EndLine end_line) {
    const RecordNode* record = table.firstRecord;
    for (std::int32_t r = 0; r < table.recordCount && record != nullptr; ++r, record = record->next) {
        const std::vector<std::string_view> stored = StoredValues(table, record->text);
        for (int i = 0; i < table.fieldCount; ++i)
            take(i, DisplayForm(table, i, stored[static_cast<std::size_t>(i)]));
        end_line();
    }
}

void AddCell(std::string& out, std::string_view text, std::size_t measure, std::size_t name_width) {
    const std::size_t shown = DisplayWidth(text);
    const std::size_t cell = std::max(measure, name_width) + kCellGap;
    out.append(text);
    out.append(shown + kCellGap <= cell ? cell - shown : kCellGap, ' ');
}

}  // namespace

bool HoldsBytesBeyondAscii(const dbfmt::WideTable& table) {
    return NamesHoldBytesBeyondAscii(table) || RecordsHoldBytesBeyondAscii(table);
}

bool NamesHoldBytesBeyondAscii(const dbfmt::WideTable& table) {
    for (int i = 0; i < table.fieldCount; ++i) {
        if (AnyHighByte(table.fieldNames[i])) return true;
    }
    return false;
}

bool RecordsHoldBytesBeyondAscii(const dbfmt::WideTable& table) {
    const RecordNode* record = table.firstRecord;
    for (std::int32_t r = 0; r < table.recordCount && record != nullptr; ++r, record = record->next) {
        if (AnyHighByte(record->text)) return true;
    }
    return false;
}

void DisplayColumns::Observe(const dbfmt::WideTable& table) {
    const std::size_t count = static_cast<std::size_t>(table.fieldCount);
    widest_.resize(count, 0);
    longest_.resize(count, 0);
    const RecordNode* record = table.firstRecord;
    for (std::int32_t r = 0; r < table.recordCount && record != nullptr; ++r, record = record->next) {
        const char* at = record->text;
        for (std::size_t i = 0; i < count; ++i) {
            const char* end = at;
            bool high = false;
            for (; *end != '\n' && *end != '\0'; ++end) high |= static_cast<unsigned char>(*end) >= 0x80;
            if (table.fieldTypes[i] == 'C')
                MeasureText(table, i, std::string_view(at, static_cast<std::size_t>(end - at)), high);
            at = *end == '\n' ? end + 1 : end;
        }
    }
}

void DisplayColumns::TakeMeasures(const DisplayColumns& measured) {
    widest_ = measured.widest_;
    longest_ = measured.longest_;
}

// A text of ASCII alone shows as many columns as it keeps bytes.
void DisplayColumns::MeasureText(const dbfmt::WideTable& table, std::size_t field, std::string_view stored,
                                 bool beyond_ascii) {
    std::size_t widest = 0;
    std::size_t longest = 0;
    if (beyond_ascii) {
        const std::string shown = DisplayForm(table, static_cast<int>(field), stored);
        widest = DisplayWidth(shown);
        longest = shown.size();
    } else {
        const std::uint16_t width = table.fieldWidths[field];
        widest = longest = width == kLongTexts ? stored.size() : std::min<std::size_t>(stored.size(), width);
    }
    widest_[field] = std::max(widest_[field], widest);
    longest_[field] = std::max(longest_[field], longest);
}

// The library's measures in display columns: a text column's the widest
// text's (or a wider width a host set), a number column's its width, a
// date's and a time's their display form's.
void DisplayColumns::Measure(const dbfmt::WideTable& table) {
    const std::size_t count = static_cast<std::size_t>(table.fieldCount);
    widest_.resize(count, 0);
    longest_.resize(count, 0);
    columns_.assign(count, Column());
    for (std::size_t i = 0; i < count; ++i) {
        Column& column = columns_[i];
        const char type = table.fieldTypes[i];
        const std::size_t width = table.fieldWidths[i];
        column.name_width = DisplayWidth(table.fieldNames[i]);
        column.own_measure = type == 'D' || type == 'T';
        std::size_t measure = width;
        // A width wider than every text (a pin's, a host's) is kept as the
        // library keeps it; else the widest text on screen sets it.
        if (type == 'C' && width != kLongTexts && width <= longest_[i]) measure = widest_[i];
        // At least the one column of the narrowest dBASE field, as the
        // layout that a pin of that width gives (a name and texts of no
        // display width, such as U+FFFB alone, would make it none).
        if (type == 'C' && measure == 0) measure = 1;
        column.header_measure = measure + (type == 'D' ? 2 : type == 'T' ? 3 : 0);
        column.value_measure = measure;
    }
}

std::int32_t DisplayColumns::Open(const dbfmt::WideTable& table, const char* path) {
    try {
        Measure(table);
        if (const std::int32_t opened =
                dbfmt::platform::OpenFile(file_, path, dbfmt::platform::FileMode::kBinary))
            return opened;
        open_ = true;
        file_.flush_lines = false;
        std::string line;
        for (std::size_t i = 0; i < columns_.size(); ++i)
            AddCell(line, table.fieldNames[i], columns_[i].header_measure, columns_[i].name_width);
        line.append("\r\n");
        dbfmt::platform::WriteBytes(file_, line.data(), line.size());
    } catch (const std::bad_alloc&) {
        return DBFMT_NO_MEMORY;
    }
    return DBFMT_OK;
}

bool DisplayColumns::WriteRecords(const dbfmt::WideTable& table) {
    std::string line;
    try {
        ForEachValue(
            table,
            [&](int i, const std::string& shown) {
                const Column& column = columns_[static_cast<std::size_t>(i)];
                AddCell(line, shown, column.own_measure ? DisplayWidth(shown) : column.value_measure,
                        column.name_width);
            },
            [&] {
                line.append("\r\n");
                dbfmt::platform::WriteBytes(file_, line.data(), line.size());
                line.clear();
            });
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

std::int32_t DisplayColumns::Close() {
    if (!open_) return DBFMT_OK;
    open_ = false;
    return dbfmt::platform::CloseFile(file_);
}

DisplayColumns::~DisplayColumns() { (void)Close(); }

std::int32_t WriteDisplayColumns(const dbfmt::WideTable& table, const char* path) {
    DisplayColumns columns;
    try {
        columns.Observe(table);
    } catch (const std::bad_alloc&) {
        return DBFMT_NO_MEMORY;
    }
    if (const std::int32_t opened = columns.Open(table, path)) return opened;
    if (!columns.WriteRecords(table)) {
        (void)columns.Close();
        return DBFMT_NO_MEMORY;
    }
    return columns.Close();
}

}  // namespace dbfmt_cli
