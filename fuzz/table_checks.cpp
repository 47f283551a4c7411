#include "table_checks.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "expected_values.h"

#if defined(__SANITIZE_ADDRESS__)
#    define DBFMT_FUZZ_BLOCK_SIZES 1
#elif defined(__has_feature)
#    if __has_feature(address_sanitizer)
#        define DBFMT_FUZZ_BLOCK_SIZES 1
#    endif
#endif
#ifdef DBFMT_FUZZ_BLOCK_SIZES
// AddressSanitizer's own interface (sanitizer/allocator_interface.h, which
// not every compiler installs).
extern "C" std::size_t __sanitizer_get_allocated_size(const volatile void* block);
#endif

namespace dbfmt_fuzz {

void Fail(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    std::abort();
}

Figures FiguresOf(const DbFormatter& table) {
    Figures figures{};
    std::memcpy(figures.widths, table.fieldWidths, sizeof figures.widths);
    std::memcpy(figures.decimals, table.fieldDecimals, sizeof figures.decimals);
    return figures;
}

namespace {

bool IsCapacity(std::uint32_t capacity) {
    if (capacity < RECORD_INITIAL_CAPACITY || capacity % RECORD_INITIAL_CAPACITY != 0) return false;
    const std::uint32_t doublings = capacity / RECORD_INITIAL_CAPACITY;
    return (doublings & (doublings - 1)) == 0;
}

// capacity is the size of the block behind text, where AddressSanitizer
// can tell it; a capacity larger than the block lets a later append overrun.
bool CapacityIsBlockSize(const RecordNode& node) {
#ifdef DBFMT_FUZZ_BLOCK_SIZES
    return __sanitizer_get_allocated_size(node.text) == node.capacity;
#else
    (void)node;
    return true;
#endif
}

// min(width, 254); a field no value widened has length 1.
std::size_t FieldLength(const DbFormatter& table, int field) {
    const std::size_t width = table.fieldWidths[field];
    if (width == 0) return 1;
    return width < DBASE_FIELD_MAX ? width : DBASE_FIELD_MAX;
}

std::uint32_t LittleEndian(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The 11 name bytes of a descriptor: the first 10 characters of the name,
// or for a time field the first 7 and "TM9", filled up with NULs.
std::string DescriptorName(const char* name, char type) {
    const std::size_t limit = type == 'T' ? 7 : 10;
    std::string expected(name, strnlen(name, limit));
    if (type == 'T') expected += "TM9";
    expected.resize(11, '\0');
    return expected;
}

void CheckDescriptor(const DbFormatter& table, int field, const std::string& bytes) {
    const std::size_t at = 32 + 32 * static_cast<std::size_t>(field);
    const char type = table.fieldTypes[field];
    FUZZ_CHECK(bytes.compare(at, 11, DescriptorName(table.fieldNames[field], type)) == 0);
    FUZZ_CHECK(bytes[at + 11] == (type == 'T' ? 'C' : type));
    FUZZ_CHECK(LittleEndian(bytes, at + 12, 4) == 0);
    FUZZ_CHECK(static_cast<unsigned char>(bytes[at + 16]) == FieldLength(table, field));
    const unsigned decimals = type == 'N' || type == 'F' ? table.fieldDecimals[field] & 0xFFu : 0u;
    FUZZ_CHECK(static_cast<unsigned char>(bytes[at + 17]) == decimals);
    FUZZ_CHECK(bytes.find_first_not_of('\0', at + 18) >= at + 32);
}

// The value of field in a record's text: the text between its newlines,
// empty where the record holds fewer values.
std::string StoredValue(const char* text, int field) {
    const char* start = text;
    for (int i = 0; i < field; ++i) {
        const char* newline = std::strchr(start, '\n');
        if (newline == nullptr) return "";
        start = newline + 1;
    }
    const char* end = std::strchr(start, '\n');
    return end == nullptr ? std::string(start) : std::string(start, end);
}

// The display form that the text files give a stored value: numbers
// whole, padded to their column's decimal count; any other value up to
// its column's width (a width a host set can be shorter than the value),
// but for a column of long texts (width 65535), whose texts are whole;
// dates and times rearranged.
std::string DisplayValue(const DbFormatter& table, int field, const std::string& stored) {
    const char type = table.fieldTypes[field];
    if (type == 'F' || type == 'N') return Padded(stored, table.fieldDecimals[field]);
    const std::size_t width = table.fieldWidths[field];
    const std::string read = type == 'C' && width == UINT16_MAX ? stored : stored.substr(0, width);
    if (type == 'D' || type == 'T') return DisplayDateTime(read, type);
    return read;
}

// The fields of numbers and logicals in the dBASE file.  A number field
// is DbaseField of its stored text: its point form padded to the decimal
// count as far as it fits, or a shorter form of the same number, or stars;
// inf, -inf and nan are blank.  Whatever the model says, a number field
// reads back as the stored text's value, in point form where the stored
// text has one within 254 characters, or is blank or stars: padding and
// point forms change how a number is written, never what it is.  A
// logical is its flag, or "?" where it has none (a missing one, or one a
// width of 0 that a host set leaves unread), left-justified.
void CheckDbaseValues(const DbFormatter& table, const std::string& file, std::size_t records_at,
                      std::size_t record_length) {
    const RecordNode* record = table.firstRecord;
    for (std::int32_t r = 0; r < table.recordCount; ++r, record = record->next) {
        std::size_t at = records_at + static_cast<std::size_t>(r) * record_length + 1;
        for (int i = 0; i < table.fieldCount; at += FieldLength(table, i), ++i) {
            const char type = table.fieldTypes[i];
            const std::size_t length = FieldLength(table, i);
            const std::string field = file.substr(at, length);
            const std::string stored = StoredValue(record->text, i);
            if (type == 'L') {
                // Read up to the width, which a host may have set.
                std::string flag = stored.substr(0, table.fieldWidths[i]);
                if (flag.empty()) flag = "?";
                flag.resize(length, ' ');
                FUZZ_CHECK(field == flag);
            }
            if (type != 'N' && type != 'F') continue;
            FUZZ_CHECK(field == DbaseField(stored, length, table.fieldDecimals[i]));
            const std::size_t start = field.find_first_not_of(' ');
            if (start == std::string::npos || field == std::string(length, '*')) continue;
            const std::string number = field.substr(start);
            if (!PointForm(stored).empty()) FUZZ_CHECK(number.find('e') == std::string::npos);
            char* end = nullptr;
            FUZZ_CHECK(std::strtod(number.c_str(), &end) == std::strtod(stored.c_str(), nullptr) &&
                       *end == '\0');
        }
    }
}

}  // namespace

void CheckTable(const DbFormatter& table, const Figures& before) {
    FUZZ_CHECK(table.fieldCount <= DBFMT_MAX_FIELDS);
    FUZZ_CHECK(table.recordCount >= 0);
    FUZZ_CHECK((table.firstRecord == nullptr) == (table.recordCount == 0));
    const RecordNode* last = nullptr;
    const RecordNode* node = table.firstRecord;
    for (std::int32_t r = 0; r < table.recordCount; ++r) {
        FUZZ_CHECK(node != nullptr);
        FUZZ_CHECK(IsCapacity(node->capacity));
        FUZZ_CHECK(CapacityIsBlockSize(*node));
        last = node;
        node = node->next;
    }
    FUZZ_CHECK(node == nullptr);
    if (table.recordCount > 0) {
        FUZZ_CHECK(table.currentRecord == last);
        // Only the last record can have changed; the script checks the
        // others against their digests.
        FUZZ_CHECK(std::memchr(last->text, '\0', last->capacity) != nullptr);
    }

    for (int i = 0; i < DBFMT_MAX_FIELDS; ++i) {
        FUZZ_CHECK(table.fieldWidths[i] >= before.widths[i]);
        FUZZ_CHECK(table.fieldDecimals[i] >= before.decimals[i]);
        if (i >= table.fieldCount) FUZZ_CHECK(table.fieldWidths[i] == 0 && table.fieldDecimals[i] == 0);
    }
}

void CheckDbaseFile(const DbFormatter& table, const std::string& file, bool complete) {
    const std::size_t fields = table.fieldCount;
    std::size_t record_length = 1;
    for (int i = 0; i < table.fieldCount; ++i) record_length += FieldLength(table, i);
    const std::size_t records_at = 33 + 32 * fields;
    const std::size_t full_size =
        records_at + record_length * static_cast<std::size_t>(table.recordCount) + 1;
    if (!complete) {
        // Cut short before its end byte, after at least the whole header.
        FUZZ_CHECK(file.size() >= records_at && file.size() < full_size);
    } else {
        FUZZ_CHECK(file.size() == full_size);
        FUZZ_CHECK(file.back() == 0x1A);
    }

    FUZZ_CHECK(file[0] == 3);
    const int month = static_cast<unsigned char>(file[2]);
    const int day = static_cast<unsigned char>(file[3]);
    FUZZ_CHECK((month >= 1 && month <= 12 && day >= 1 && day <= 31) || (month == 0 && day == 0));
    FUZZ_CHECK(LittleEndian(file, 4, 4) == static_cast<std::uint32_t>(table.recordCount));
    FUZZ_CHECK(LittleEndian(file, 8, 2) == records_at);
    FUZZ_CHECK(LittleEndian(file, 10, 2) == record_length);
    FUZZ_CHECK(file.find_first_not_of('\0', 12) >= 32);
    for (int i = 0; i < table.fieldCount; ++i) CheckDescriptor(table, i, file);
    FUZZ_CHECK(file[records_at - 1] == 0x0D);
    for (std::size_t at = records_at; at + 1 < file.size(); at += record_length) FUZZ_CHECK(file[at] == ' ');
    if (complete) CheckDbaseValues(table, file, records_at, record_length);
}

namespace {

// The rows of comma-separated text read as RFC 4180 does: cells split at
// commas outside quotes, rows at CR LF outside quotes, a quoted cell's
// doubled quotes read as one; a quote inside an unquoted cell is a plain
// character, as readers take it.  Only whole rows (ended by CR LF) count.
// False when a quoted cell is followed by anything but a comma or CR LF, or
// a LF stands alone outside quotes.
bool ReadCsvRows(const std::string& file, std::vector<std::vector<std::string>>& rows) {
    std::vector<std::string> row(1);
    bool quoted = false;  // whether the row has a quoted cell
    std::size_t i = 0;
    while (i < file.size()) {
        std::string& cell = row.back();
        if (cell.empty() && file[i] == '"') {  // a quoted cell
            quoted = true;
            for (++i;; ++i) {
                if (i >= file.size()) return true;  // cut short inside quotes
                if (file[i] != '"') {
                    cell += file[i];
                } else if (i + 1 < file.size() && file[i + 1] == '"') {
                    cell += '"';
                    ++i;
                } else {
                    break;
                }
            }
            ++i;
            if (i < file.size() && file[i] != ',' && file[i] != '\r') return false;
            continue;
        }
        if (file[i] == ',') {
            row.emplace_back();
            ++i;
        } else if (file.compare(i, 2, "\r\n") == 0) {
            // An empty line is a row without cells, as readers take it.
            const bool empty_line = row.size() == 1 && row[0].empty() && !quoted;
            rows.push_back(empty_line ? std::vector<std::string>() : row);
            row.assign(1, std::string());
            quoted = false;
            i += 2;
        } else {
            if (file[i] == '\n') return false;  // a line break outside quotes without its CR
            cell += file[i++];
        }
    }
    return true;
}

}  // namespace

void CheckDelimitedFile(const DbFormatter& table, const std::string& file, bool complete) {
    std::vector<std::vector<std::string>> rows;
    FUZZ_CHECK(ReadCsvRows(file, rows));
    FUZZ_CHECK(!rows.empty());
    // The header holds every name, its newlines written as CR LF.
    FUZZ_CHECK(rows[0].size() == table.fieldCount);
    for (int i = 0; i < table.fieldCount; ++i) {
        std::string name;
        for (const char* c = table.fieldNames[i]; *c != '\0'; ++c)
            name += *c == '\n' ? std::string("\r\n") : std::string(1, *c);
        FUZZ_CHECK(rows[0][static_cast<std::size_t>(i)] == name);
    }
    // Every record line, however its values read, has one cell per field.
    for (const std::vector<std::string>& row : rows) FUZZ_CHECK(row.size() == table.fieldCount);
    if (!complete) return;
    FUZZ_CHECK(rows.size() == 1 + static_cast<std::size_t>(table.recordCount));
    const RecordNode* record = table.firstRecord;
    for (std::size_t r = 1; r < rows.size(); ++r, record = record->next) {
        for (int i = 0; i < table.fieldCount; ++i)
            FUZZ_CHECK(rows[r][static_cast<std::size_t>(i)] ==
                       DisplayValue(table, i, StoredValue(record->text, i)));
    }
}

void CheckTextFile(const DbFormatter& table, const std::string& file, bool complete) {
    std::size_t line_ends = 0;
    for (std::size_t at = file.find('\n'); at != std::string::npos; at = file.find('\n', at + 1)) {
        FUZZ_CHECK(at > 0 && file[at - 1] == '\r');
        ++line_ends;
    }
    if (!complete) return;
    FUZZ_CHECK(file.size() >= 2 && file.compare(file.size() - 2, 2, "\r\n") == 0);
    std::size_t name_newlines = 0;
    for (int i = 0; i < table.fieldCount; ++i) {
        for (const char* c = table.fieldNames[i]; *c != '\0'; ++c) name_newlines += *c == '\n';
    }
    FUZZ_CHECK(line_ends == 1 + name_newlines + static_cast<std::size_t>(table.recordCount));
}

void CheckColumnsFile(const DbFormatter& table, const std::string& file, bool complete) {
    if (!complete) return;
    std::vector<std::size_t> name_length, header_start, header_cell;
    for (int i = 0; i < table.fieldCount; ++i) {
        const char* name = table.fieldNames[i];
        if (std::strchr(name, '\n') != nullptr) return;
        const char type = table.fieldTypes[i];
        const std::size_t measure = table.fieldWidths[i] + (type == 'D' ? 2 : type == 'T' ? 3 : 0);
        name_length.push_back(std::strlen(name));
        header_start.push_back(header_cell.empty() ? 0 : header_start.back() + header_cell.back());
        header_cell.push_back(std::max(measure, name_length.back()) + 2);
    }
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = file.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(file.substr(at, end - at));
    FUZZ_CHECK(lines.size() == 1 + static_cast<std::size_t>(table.recordCount));
    std::string header;
    for (int i = 0; i < table.fieldCount; ++i) {
        const std::string name = table.fieldNames[i];
        header += name + std::string(header_cell[static_cast<std::size_t>(i)] - name.size(), ' ');
    }
    FUZZ_CHECK(lines[0] == header);

    const RecordNode* record = table.firstRecord;
    for (std::size_t r = 1; r < lines.size(); ++r, record = record->next) {
        const std::string& line = lines[r];
        std::size_t at = 0;
        bool aligned = true;  // every cell so far as wide as its header cell
        for (int i = 0; i < table.fieldCount; ++i) {
            const std::size_t f = static_cast<std::size_t>(i);
            const char type = table.fieldTypes[i];
            const std::string text = DisplayValue(table, i, StoredValue(record->text, i));
            const std::size_t measure = type == 'D' || type == 'T' ? text.size() : table.fieldWidths[i];
            const std::size_t cell = std::max(measure, name_length[f]) + 2;
            // A text longer than its cell keeps a gap of two spaces.
            const std::size_t spaces = text.size() + 2 <= cell ? cell - text.size() : 2;
            if (aligned) FUZZ_CHECK(at == header_start[f]);
            FUZZ_CHECK(line.compare(at, text.size(), text) == 0);
            FUZZ_CHECK(line.compare(at + text.size(), spaces, std::string(spaces, ' ')) == 0);
            at += text.size() + spaces;
            aligned = aligned && text.size() + spaces == header_cell[f];
        }
        FUZZ_CHECK(at == line.size());
    }
}

}  // namespace dbfmt_fuzz
