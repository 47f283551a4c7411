#include "value_rendering.h"

#include <cstring>

#include "dbfmt.h"

namespace dbfmt {

namespace {

// A value ends at its newline or at the end of the record's text.  Bytes
// above '\n' are the usual case and need a single test.
bool EndsValue(char c) noexcept { return static_cast<unsigned char>(c) <= '\n' && (c == '\0' || c == '\n'); }

}  // namespace

std::int32_t NextValue(const char* text, std::int32_t& position, char* destination,
                       std::uint32_t limit) noexcept {
    // Copies while it looks for the value's end, up to the limit; past the
    // limit, only looks.
    const char* start = text + position;
    std::size_t length = 0;
    while (length < limit && !EndsValue(start[length])) {
        destination[length] = start[length];
        ++length;
    }
    std::size_t scanned = length;
    while (!EndsValue(start[scanned])) ++scanned;
    destination[length] = '\0';
    position += static_cast<std::int32_t>(scanned) + (start[scanned] == '\n' ? 1 : 0);
    return static_cast<std::int32_t>(length);
}

std::size_t ValueLength(const char* text, std::int32_t position) noexcept {
    const char* start = text + position;
    std::size_t length = 0;
    while (!EndsValue(start[length])) ++length;
    return length;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Point form: an optional minus sign, one or more digits, a point, digits.
// Returns the count of digits after the point, or -1 for any other text.
int PointFormFractionDigits(const char* text, std::int32_t length) noexcept {
    std::int32_t i = text[0] == '-' ? 1 : 0;
    const std::int32_t whole_start = i;
    while (i < length && IsDigit(text[i])) ++i;
    if (i == whole_start || i == length || text[i] != '.') return -1;
    const std::int32_t point = i++;
    while (i < length && IsDigit(text[i])) ++i;
    if (i != length) return -1;
    return length - point - 1;
}

}  // namespace

void PadFraction(char* buffer, std::int32_t& length, std::uint16_t decimals) noexcept {
    if (decimals == 0) {
        // A stored whole number ends with its point; nothing else is cut.
        if (length > 0 && buffer[length - 1] == '.') buffer[--length] = '\0';
        return;
    }
    const int digits = PointFormFractionDigits(buffer, length);
    if (digits < 0 || digits >= decimals) return;
    const int zeros = decimals - digits;
    std::memset(buffer + length, '0', static_cast<std::size_t>(zeros));
    length += zeros;
    buffer[length] = '\0';
}

namespace {

// A display form laid out from groups of the stored value's characters,
// each group preceded by its separator (none before the first).
struct Layout {
    int groups;
    int first[4];   // 0-based position of each group's first character
    int length[4];  // characters in each group
    char separator[4];
};

constexpr Layout kDateLayout{3, {4, 6, 0, 0}, {2, 2, 4, 0}, {'\0', '/', '/', '\0'}};
constexpr Layout kTimeLayout{4, {0, 2, 4, 6}, {2, 2, 2, 2}, {'\0', ':', ':', '.'}};

// The display form of a value with all eight characters, the usual case:
// every group is whole, so the characters go straight to their places.
std::size_t BuildFullDisplayForm(const char* v, bool date, char* out) noexcept {
    if (date) {  // YYYYMMDD -> MM/DD/YYYY
        const char form[] = {v[4], v[5], '/', v[6], v[7], '/', v[0], v[1], v[2], v[3], '\0'};
        std::memcpy(out, form, sizeof form);
        return sizeof form - 1;
    }
    // HHMMSShh -> HH:MM:SS.hh
    const char form[] = {v[0], v[1], ':', v[2], v[3], ':', v[4], v[5], '.', v[6], v[7], '\0'};
    std::memcpy(out, form, sizeof form);
    return sizeof form - 1;
}

// Builds the display form in out (at least 12 bytes) and returns its length.
std::size_t BuildDisplayForm(const char* value, const Layout& layout, char* out) noexcept {
    std::size_t stored = 0;  // characters after the eighth are not used
    while (stored < 8 && value[stored] != '\0') ++stored;
    if (stored == 8) return BuildFullDisplayForm(value, &layout == &kDateLayout, out);
    if (stored == 0) {
        out[0] = '\0';
        return 0;
    }
    std::size_t length = 0;
    for (int g = 0; g < layout.groups; ++g) {
        if (layout.separator[g] != '\0') out[length++] = layout.separator[g];
        for (int c = layout.first[g]; c < layout.first[g] + layout.length[g]; ++c) {
            if (static_cast<std::size_t>(c) < stored) out[length++] = value[c];
        }
    }
    out[length] = '\0';
    return length;
}

}  // namespace

std::int32_t FormatDateTime(char* buffer, std::uint32_t size, char type) noexcept {
    const Layout* layout = type == 'D' ? &kDateLayout : type == 'T' ? &kTimeLayout : nullptr;
    if (layout == nullptr) return DBFMT_OK;
    char display[12];
    const std::size_t length = BuildDisplayForm(buffer, *layout, display);
    if (length + 1 > size) return DBFMT_BUFFER_TOO_SMALL;
    std::memcpy(buffer, display, length + 1);
    return DBFMT_OK;
}

}  // namespace dbfmt
