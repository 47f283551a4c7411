// The records of a dBASE table as text cells: DbaseReader of
// dbase_reader.h.  A cell is a view of the field's bytes wherever the
// text is the bytes (text, numbers, dates, memos); the binary forms of
// Visual FoxPro are written as text into a slot of the record's buffer
// that the longest text of their form fits, so that the buffer never
// grows and no view into it moves.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "input/dbase/dbase_reader.h"

namespace dbfmt_cli {

namespace {

constexpr std::size_t kDateTimeSlot = 40;  // "julian day 4294967295, 4294967295 ms"
constexpr std::uint32_t kMillisecondsPerDay = 86400000;

std::size_t SlotSize(DbaseValueForm form) {
    switch (form) {
        case DbaseValueForm::kInteger:
            return 11;  // "-2147483648"
        case DbaseValueForm::kCurrency:
            return 21;  // "-922337203685477.5808"
        case DbaseValueForm::kDouble:
            return 32;  // "-2.2250738585072014e-308" and room
        case DbaseValueForm::kDateTime:
            return kDateTimeSlot;
        default:
            return 0;
    }
}

std::uint32_t Little32(const char* bytes) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

std::uint64_t Little64(const char* bytes) {
    return Little32(bytes) | static_cast<std::uint64_t>(Little32(bytes + 4)) << 32;
}

bool IsBlank(char c) { return c == ' ' || c == '\0'; }

std::string_view TrimEnd(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && IsBlank(text[end - 1])) --end;
    return text.substr(0, end);
}

std::string_view TrimBoth(std::string_view text) {
    text = TrimEnd(text);
    std::size_t start = 0;
    while (start < text.size() && IsBlank(text[start])) ++start;
    return text.substr(start);
}

std::string_view Made(const char* slot, const char* end) {
    return {slot, static_cast<std::size_t>(end - slot)};
}

std::string_view IntegerText(std::int32_t value, char* slot) {
    return Made(slot, std::to_chars(slot, slot + SlotSize(DbaseValueForm::kInteger), value).ptr);
}

// Ten-thousandths, written from the integer: no double would hold the
// largest amounts exactly.
std::string_view CurrencyText(std::int64_t value, char* slot) {
    char* at = slot;
    std::uint64_t magnitude = static_cast<std::uint64_t>(value);
    if (value < 0) {
        *at++ = '-';
        magnitude = 0 - magnitude;  // also right for the lowest value, which has no positive twin
    }
    at = std::to_chars(at, slot + SlotSize(DbaseValueForm::kCurrency), magnitude / 10000).ptr;
    *at++ = '.';
    const auto fraction = static_cast<unsigned>(magnitude % 10000);
    for (unsigned unit = 1000; unit > 0; unit /= 10) *at++ = static_cast<char>('0' + fraction / unit % 10);
    return Made(slot, at);
}

// The fewest of 15, 16 and 17 significant digits that read back as the
// same double.  Infinities and NaN, which no table means as a number, are
// given as "inf", "-inf" and "nan", which the command's number parsing
// refuses, naming them.
std::string_view DoubleText(std::uint64_t bits, char* slot) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char* const end = slot + SlotSize(DbaseValueForm::kDouble);
    std::to_chars_result written{};
    for (int precision = 15; precision <= 17; ++precision) {
        written = std::to_chars(slot, end, value, std::chars_format::general, precision);
        double back = 0;
        if (std::from_chars(slot, written.ptr, back).ec == std::errc() && back == value) break;
    }
    return Made(slot, written.ptr);
}

char* WriteDigits(char* at, unsigned value, int digits) {
    for (int i = digits - 1; i >= 0; --i, value /= 10) at[i] = static_cast<char>('0' + value % 10);
    return at + digits;
}

// The Gregorian date of a Julian day number (days since 1 January 4713
// BC of the Julian calendar), by Richards' integer algorithm.
void GregorianDate(std::int64_t julian_day, int& year, int& month, int& day) {
    const std::int64_t f = julian_day + 1401 + (((4 * julian_day + 274277) / 146097) * 3) / 4 - 38;
    const std::int64_t e = 4 * f + 3;
    const std::int64_t h = 5 * ((e % 1461) / 4) + 2;
    day = static_cast<int>((h % 153) / 5 + 1);
    month = static_cast<int>((h / 153 + 2) % 12 + 1);
    year = static_cast<int>(e / 1461 - 4716 + (14 - month) / 12);
}

// The time of day to the second, and its milliseconds after a point
// where they are not zero ("23:59:59.500"): never rounded, so that no
// value moves to another day (or year).  A time of day past its 86400
// seconds, or a date outside the years 1-9999, is given as its two
// numbers, for the caller to refuse.
std::string_view DateTimeText(std::uint32_t julian_day, std::uint32_t milliseconds, char* slot) {
    int year = 0, month = 0, day = 0;
    GregorianDate(julian_day, year, month, day);
    if (milliseconds >= kMillisecondsPerDay || year < 1 || year > 9999) {
        const int length =
            std::snprintf(slot, kDateTimeSlot, "julian day %lu, %lu ms",
                          static_cast<unsigned long>(julian_day), static_cast<unsigned long>(milliseconds));
        return {slot, static_cast<std::size_t>(length)};
    }
    const std::uint32_t seconds = milliseconds / 1000;
    char* at = WriteDigits(slot, static_cast<unsigned>(year), 4);
    *at++ = '-';
    at = WriteDigits(at, static_cast<unsigned>(month), 2);
    *at++ = '-';
    at = WriteDigits(at, static_cast<unsigned>(day), 2);
    *at++ = 'T';
    at = WriteDigits(at, seconds / 3600, 2);
    *at++ = ':';
    at = WriteDigits(at, seconds / 60 % 60, 2);
    *at++ = ':';
    at = WriteDigits(at, seconds % 60, 2);
    if (milliseconds % 1000 != 0) {
        *at++ = '.';
        at = WriteDigits(at, milliseconds % 1000, 3);
    }
    return Made(slot, at);
}

DbaseCell Value(std::string_view text) { return {DbaseCellState::kValue, text}; }
DbaseCell ValueOrMissing(std::string_view text) {
    return text.empty() ? DbaseCell{DbaseCellState::kMissing, {}} : Value(text);
}
const DbaseCell kMissing{DbaseCellState::kMissing, {}};

DbaseCell LogicalCell(std::string_view stored) {
    switch (stored[0]) {
        case 'T':
        case 't':
        case 'Y':
        case 'y':
            return Value("T");
        case 'F':
        case 'f':
        case 'N':
        case 'n':
            return Value("F");
        case '?':
        case ' ':
        case '\0':
            return kMissing;
        default:
            return Value(stored);  // for the caller to refuse, naming the byte
    }
}

std::string Number(std::uint64_t value) { return std::to_string(value); }

std::string RecordName(const DbaseField& field, const DbaseRecord& record) {
    return "field " + DbaseShownBytes(field.name) + " of record " + Number(record.index + 1);
}

}  // namespace

DbaseReader::DbaseReader(std::string_view file, const DbaseLayout& layout, const DbaseMemoBytes* memo_file)
    : file_(file), layout_(layout), memo_(layout.memo_kind, memo_file) {
    for (const DbaseField& field : layout_.fields) {
        slots_.push_back(made_size_);
        made_size_ += SlotSize(field.form);
    }
}

DbaseReader::DbaseReader(std::string_view file, const DbaseLayout& layout, std::string_view memo_file)
    : DbaseReader(file, layout, nullptr) {
    memo_view_.reset(new DbaseMemoView(memo_file));
    memo_ = DbaseMemoFile(layout.memo_kind, memo_view_.get());
}

bool DbaseReader::IsNull(const DbaseField& field, const char* record) const {
    if (field.null_bit < 0) return false;
    const auto bit = static_cast<std::size_t>(field.null_bit);
    const auto flags = static_cast<unsigned char>(record[layout_.null_flags_offset + bit / 8]);
    return (flags >> (bit % 8) & 1) != 0;
}

void DbaseReader::ReadCell(const DbaseField& field, const char* bytes, char* slot, DbaseCell& cell) const {
    const std::string_view stored(bytes, field.length);
    switch (field.form) {
        case DbaseValueForm::kText:
            cell = ValueOrMissing(TrimEnd(stored));
            return;
        case DbaseValueForm::kNumber: {
            // Writers fill a number too wide for its field with '*'.
            const std::string_view digits = TrimBoth(stored);
            cell = digits.find_first_not_of('*') == std::string_view::npos ? kMissing : Value(digits);
            return;
        }
        case DbaseValueForm::kDate: {
            const std::string_view date = TrimBoth(stored);
            cell = date == "00000000" ? kMissing : ValueOrMissing(date);
            return;
        }
        case DbaseValueForm::kLogical:
            cell = LogicalCell(stored);
            return;
        case DbaseValueForm::kInteger:
            cell = Value(IntegerText(static_cast<std::int32_t>(Little32(bytes)), slot));
            return;
        case DbaseValueForm::kCurrency:
            cell = Value(CurrencyText(static_cast<std::int64_t>(Little64(bytes)), slot));
            return;
        case DbaseValueForm::kDouble:
            cell = Value(DoubleText(Little64(bytes), slot));
            return;
        case DbaseValueForm::kDateTime: {
            // Day 0 is no date: writers leave the field all zeros (or all
            // blanks), and some keep a few milliseconds in it.
            const std::uint32_t day = Little32(bytes);
            cell = day == 0 || TrimBoth(stored).empty() ? kMissing
                                                        : Value(DateTimeText(day, Little32(bytes + 4), slot));
            return;
        }
        default:
            cell = {DbaseCellState::kNotRead, {}};
            return;
    }
}

// A memo field holds its block number as 10 digits, blank for no memo, or
// (Visual FoxPro, 4 bytes) as a little-endian integer, 0 for no memo.
bool DbaseReader::ReadMemoCell(const DbaseField& field, std::string_view bytes, DbaseRecord& record,
                               std::size_t i, DbaseError& error) {
    DbaseCell& cell = record.cells_[i];
    std::uint64_t block = 0;
    if (field.length == 4) {
        block = Little32(bytes.data());
    } else {
        const std::string_view digits = TrimBoth(bytes);
        for (char c : digits) {
            if (c < '0' || c > '9' || block > UINT32_MAX) {
                error = {record.offset + field.offset, false,
                         RecordName(field, record) + ": the memo block number \"" + DbaseShownBytes(digits) +
                             "\" is no number of a memo block"};
                return false;
            }
            block = block * 10 + static_cast<unsigned>(c - '0');
        }
        if (block > UINT32_MAX) {
            error = {record.offset + field.offset, false,
                     RecordName(field, record) + ": the memo block number " + std::string(digits) +
                         " is too large"};
            return false;
        }
    }
    if (block == 0) {
        cell = kMissing;
        return true;
    }
    std::string_view memo;
    bool unended = false;
    if (!memo_.Read(static_cast<std::uint32_t>(block), record.memos_[i], memo, unended, error)) {
        error.message = RecordName(field, record) + ": " + error.message;
        return false;
    }
    if (unended && !unended_memo_warned_) {
        unended_memo_warned_ = true;
        warnings_.push_back({block * memo_.block_size(),
                             RecordName(field, record) + ": the memo at block " + Number(block) +
                                 " has no end mark (0x1A): it is read to the memo file's end (later memos "
                                 "without one are not warned of)",
                             true});
    }
    cell = ValueOrMissing(memo);
    return true;
}

void DbaseReader::CheckFlag(const DbaseRecord& record, char flag) {
    if (flag == ' ' || flag == '*' || flag_warned_) return;
    flag_warned_ = true;
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(flag));
    warnings_.push_back(
        {record.offset, "record " + Number(record.index + 1) + " starts with the byte " + byte +
                            ", neither ' ' nor the '*' of a deleted record: it is read as not "
                            "deleted (later records with such a byte are not warned of)"});
}

bool DbaseReader::ReadRecord(std::size_t index, DbaseRecord& record, DbaseError& error) {
    const std::size_t length = layout_.record_length;
    const std::size_t offset = layout_.header_length + index * length;
    if (index >= layout_.record_count || offset > file_.size() || file_.size() - offset < length) {
        error = {file_.size(), false, "there is no record " + Number(index + 1)};
        return false;
    }
    const char* const bytes = file_.data() + offset;
    record.index = index;
    record.offset = offset;
    record.deleted = bytes[0] == '*';
    CheckFlag(record, bytes[0]);
    record.cells_.resize(layout_.fields.size());
    record.made_.resize(made_size_);
    record.memos_.resize(layout_.fields.size());
    for (std::size_t i = 0; i < layout_.fields.size(); ++i) {
        const DbaseField& field = layout_.fields[i];
        DbaseCell& cell = record.cells_[i];
        // A field of a type not read is marked so whatever its null flag says.
        if (field.form != DbaseValueForm::kNotRead && IsNull(field, bytes)) {
            cell = kMissing;
        } else if (field.form == DbaseValueForm::kMemo) {
            if (!ReadMemoCell(field, {bytes + field.offset, field.length}, record, i, error)) {
                error.field = i;
                return false;
            }
        } else {
            ReadCell(field, bytes + field.offset, record.made_.data() + slots_[i], cell);
        }
    }
    return true;
}

DbaseReader::Status DbaseReader::Next(DbaseRecord& record, DbaseError& error) {
    while (next_ < layout_.record_count) {
        if (!ReadRecord(next_++, record, error)) return Status::kError;
        if (!record.deleted) return Status::kRecord;
        ++deleted_count_;
    }
    return Status::kEnd;
}

}  // namespace dbfmt_cli
