// The layout of WriteDelimited (see text_table.h): a line of names, then a
// line per record, values in their display forms separated by single
// commas.  A name or value that would
// break its line for a reader (one holding a comma, CR or LF, or beginning
// with a double quote) is written inside double quotes with each double
// quote in it doubled; every other text is written exactly as it is, so a
// file that needs no quotes has none.  The one exception: in a table of one
// field, an empty value or name is written as "", since readers skip an
// empty line.
#ifndef DBFMT_WRITERS_DELIMITED_LAYOUT_H
#define DBFMT_WRITERS_DELIMITED_LAYOUT_H

#include <cstdint>
#include <cstring>

#include "../platform/platform.h"
#include "../table/table_view.h"
#include "dbfmt.h"
#include "writer_frame.h"

namespace dbfmt {

// The three characters that end a cell all lie at or below ',', below the
// letters and digits of ordinary text, so one test passes those by.
inline bool EndsCell(char c) noexcept {
    return static_cast<unsigned char>(c) <= ',' && (c == ',' || c == '\r' || c == '\n');
}

// Whether any of 8 bytes lies below 0x2D (the bytes up to ','): the usual
// test for a byte below a bound, exact for the 8 bytes as a whole, and
// never true for bytes of 0x80 or more.
inline bool AnyAtMostComma(std::uint64_t bytes) noexcept {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    return ((bytes - kOnes * 0x2D) & ~bytes & (kOnes * 0x80)) != 0;
}

inline bool NeedsQuotes(const char* text, std::size_t length) noexcept {
    if (length > 0 && text[0] == '"') return true;
    std::size_t i = 0;
    // Eight bytes a step while none of them can end a cell; from the first
    // step that holds one, byte by byte.
    for (; i + 8 <= length; i += 8) {
        std::uint64_t bytes;
        std::memcpy(&bytes, text + i, sizeof bytes);
        if (AnyAtMostComma(bytes)) break;
    }
    for (; i < length; ++i) {
        if (EndsCell(text[i])) return true;
    }
    return false;
}

// The text inside quotes, each quote doubled.  Write is WriteBytes for a
// name (whose newlines become CR LF like any line end) or WritePlain for a
// value (which holds none).
template <class Write>
inline void WriteQuoted(platform::OutputFile& file, const char* text, std::size_t length,
                        Write write) noexcept {
    write(file, "\"", 1);
    std::size_t start = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] != '"') continue;
        write(file, text + start, i + 1 - start);  // up to and with the quote
        write(file, "\"", 1);
        start = i + 1;
    }
    write(file, text + start, length - start);
    write(file, "\"", 1);
}

// Only texts that the host chose can need quotes: numbers and flags never do.
inline bool MayNeedQuotes(char type) noexcept { return type == 'C' || type == 'D' || type == 'T'; }

// OneField: the table has one field, whose empty values need quotes.
template <bool OneField>
struct CommaLayout {
    const TableView table;

    void Header(platform::OutputFile& file, int field) const noexcept {
        BeforeValue(file, field);
        const char* name = table.fieldNames[field];
        const std::size_t length = std::strlen(name);
        // The header line of one empty name would be an empty line too.
        if (NeedsQuotes(name, length) || (OneField && length == 0)) {
            WriteQuoted(file, name, length, platform::WriteBytes);
        } else {
            platform::WriteBytes(file, name, length);
        }
    }
    // The comma comes before the value's scratch buffer is obtained, so a
    // line cut short by a failure ends with it.
    static void BeforeValue(platform::OutputFile& file, int field) noexcept {
        if (field > 0) platform::WritePlain(file, ",", 1);
    }
    void Value(platform::OutputFile& file, int field, const Scratch& scratch,
               std::int32_t length) const noexcept {
        const std::size_t size = static_cast<std::size_t>(length);
        // In a table of one field an empty value would leave an empty line,
        // which readers skip: it is written as an empty quoted value.
        if (OneField && size == 0) {
            platform::WritePlain(file, "\"\"", 2);
            return;
        }
        if (MayNeedQuotes(table.fieldTypes[field]) && NeedsQuotes(scratch.data(), size)) {
            WriteQuoted(file, scratch.data(), size, platform::WritePlain);
        } else {
            platform::WritePlain(file, scratch.data(), size);
        }
    }
};

}  // namespace dbfmt

#endif  // DBFMT_WRITERS_DELIMITED_LAYOUT_H
