// Reading values back out of a record's text and shaping them for output.
// None of these allocates, changes the table or touches a file.
#ifndef DBFMT_WRITERS_VALUE_RENDERING_H
#define DBFMT_WRITERS_VALUE_RENDERING_H

#include <cstddef>
#include <cstdint>

namespace dbfmt {

// Copies the value at position in text (up to its '\n' or the text's end)
// into destination, at most limit characters, and puts a NUL behind them.
// Moves position past the value's newline; at the text's end it stays, so
// every later value of the record reads as empty.  Returns the count copied.
// destination holds at least limit + 1 bytes.
std::int32_t NextValue(const char* text, std::int32_t& position, char* destination,
                       std::uint32_t limit) noexcept;

// The length of the value at position in text, up to its '\n' or the
// text's end.
std::size_t ValueLength(const char* text, std::int32_t position) noexcept;

// Brings a stored number to its column's decimal count.  A number in point
// form (optional '-', digits, '.', digits) gains zeros up to decimals
// fraction digits (never loses any); with decimals 0 its ending point is
// dropped.  Exponent form, "inf", "nan" and empty texts stay as they are.
// buffer holds at least length + decimals + 1 bytes.
void PadFraction(char* buffer, std::int32_t& length, std::uint16_t decimals) noexcept;

// Turns a stored date YYYYMMDD into MM/DD/YYYY ('D') or a stored time
// HHMMSShh into HH:MM:SS.hh ('T'), in place.  A value shorter than eight
// characters fills the groups it can and keeps every separator; an empty
// value stays empty.  Other letters leave the buffer alone.
// DBFMT_BUFFER_TOO_SMALL, with the buffer unchanged, when the display form
// and its NUL do not fit size bytes.
std::int32_t FormatDateTime(char* buffer, std::uint32_t size, char type) noexcept;

}  // namespace dbfmt

#endif  // DBFMT_WRITERS_VALUE_RENDERING_H
