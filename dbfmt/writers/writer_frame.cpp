/*
 * Sizes the buffer for each value of a text file and turns the stored value into its display form
 * there. Size and limit are worked out per column and belong together: limit characters and a NUL
 * must fit the size. Reading moves the caller's position on, so a record's values have to be read
 * in field order.
 */
#include "writer_frame.h"

#include <cstring>

#include "value_rendering.h"

namespace dbfmt {

std::int32_t OpenForWriting(const TableView& table, const char* path, platform::FileMode mode,
                            platform::OutputFile& file) noexcept {
    if (table.fieldCount == 0 || path == nullptr) return DBFMT_INVALID;
    return platform::OpenFile(file, path, mode);
}

namespace {

bool IsNumberField(const TableView& table, int field) noexcept {
    return table.fieldTypes[field] == 'F' || table.fieldTypes[field] == 'N';
}

}  // namespace

std::size_t TextScratchSize(const TableView& table, int field) noexcept {
    const std::size_t width = table.fieldWidths[field];
    // The 4 covers the longest growth: a time of width 8 becomes 11 characters, and with its NUL
    // takes 12 bytes.
    if (!IsNumberField(table, field)) return width + 4;
    // A number is read whole, whatever the width a host set (see
    // TextReadLimit), and gains up to the decimal count in zeros.
    const std::size_t decimals = table.fieldDecimals[field];
    const std::size_t read = width > platform::kNumberTextMax ? width : platform::kNumberTextMax;
    // With 5 decimals, "7." gains five zeros, and the last byte is for the NUL.
    return read + (decimals > 3 ? decimals : 3) + 1;
}

std::uint32_t TextReadLimit(const TableView& table, int field) noexcept {
    if (HoldsLongTexts(table, field)) return kMeasureEachValue;
    if (IsNumberField(table, field)) return static_cast<std::uint32_t>(platform::kNumberTextMax);
    return table.fieldWidths[field];
}

bool HoldsLongTexts(const TableView& table, int field) noexcept {
    return table.fieldTypes[field] == 'C' && table.fieldWidths[field] == UINT16_MAX;
}

ValueRoom LongTextRoom(const char* record_text, std::int32_t position, ValueRoom usual) noexcept {
    const std::size_t length = ValueLength(record_text, position);
    // The usual size is 65535 + 4 = 65539 here: a text of 65538 characters still fits with its
    // NUL, one of 65539 gets 65540 bytes.
    return {length < usual.size ? usual.size : length + 1, static_cast<std::uint32_t>(length)};
}

std::int32_t ReadDisplayValue(const TableView& table, int field, const char* record_text,
                              std::int32_t& position, const Scratch& scratch, std::uint32_t limit) noexcept {
    char* text = scratch.data();
    std::int32_t length = NextValue(record_text, position, text, limit);
    switch (table.fieldTypes[field]) {
        case 'D':
        case 'T':
            // Where the display form does not fit, the value stays as read.
            if (FormatDateTime(text, static_cast<std::uint32_t>(scratch.size()), table.fieldTypes[field]) ==
                DBFMT_OK) {
                // FormatDateTime reports no length, and the text has grown: a full date goes from
                // 8 characters to 10.
                length = static_cast<std::int32_t>(std::strlen(text));
            }
            break;
        case 'F':
        case 'N':
            PadFraction(text, length, table.fieldDecimals[field]);
            break;
        default:
            break;
    }
    return length;
}

}  // namespace dbfmt
