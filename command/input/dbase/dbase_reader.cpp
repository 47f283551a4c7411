#include "input/dbase/dbase_reader.h"

#include <algorithm>
#include <cstdio>

namespace dbfmt_cli {

namespace {

constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kDescriptorSize = 32;
constexpr std::size_t kMaxFields = 255;
constexpr std::size_t kBacklinkSize = 263;  // Visual FoxPro's, after the terminator
constexpr char kTerminator = '\x0D';
constexpr char kEndOfFile = '\x1A';
constexpr unsigned char kSystemFlag = 0x01, kNullableFlag = 0x02, kBinaryFlag = 0x04;

struct Version {
    unsigned char byte;
    const char* name;
    DbaseMemoKind memo;
    bool visual_foxpro;
};

const Version kVersions[] = {
    {0x03, "dBASE III", DbaseMemoKind::kNone, false},
    {0x83, "dBASE III with memo", DbaseMemoKind::kDbase3, false},
    {0x04, "dBASE IV", DbaseMemoKind::kNone, false},
    // Perl's XBase writes its dBASE IV tables with memo under 0x84.
    {0x84, "dBASE IV with memo", DbaseMemoKind::kDbase4, false},
    {0x8B, "dBASE IV with memo", DbaseMemoKind::kDbase4, false},
    {0xF5, "FoxPro 2 with memo", DbaseMemoKind::kFoxPro, false},
    {0x30, "Visual FoxPro", DbaseMemoKind::kNone, true},
    {0x31, "Visual FoxPro", DbaseMemoKind::kNone, true},
    {0x32, "Visual FoxPro", DbaseMemoKind::kNone, true},
};

std::size_t Little16(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) |
           static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
}

std::uint32_t Little32(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint32_t>(Little16(bytes, at) | Little16(bytes, at + 2) << 16);
}

std::string Number(std::uint64_t value) { return std::to_string(value); }

std::string Hex(unsigned char byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

// The forms whose values take a fixed number of bytes; 0 for the others.
std::size_t FixedLength(DbaseValueForm form) {
    switch (form) {
        case DbaseValueForm::kInteger:
            return 4;
        case DbaseValueForm::kCurrency:
        case DbaseValueForm::kDouble:
        case DbaseValueForm::kDateTime:
            return 8;
        case DbaseValueForm::kLogical:
            return 1;
        default:
            return 0;
    }
}

DbaseValueForm FormOf(char type, bool visual_foxpro) {
    switch (type) {
        case 'C':
            return DbaseValueForm::kText;
        case 'M':
            return DbaseValueForm::kMemo;
        case 'N':
        case 'F':
            return DbaseValueForm::kNumber;
        case 'I':
            return DbaseValueForm::kInteger;
        case 'Y':
            return DbaseValueForm::kCurrency;
        case 'B':  // elsewhere a binary memo
            return visual_foxpro ? DbaseValueForm::kDouble : DbaseValueForm::kNotRead;
        case 'D':
            return DbaseValueForm::kDate;
        case 'L':
            return DbaseValueForm::kLogical;
        case 'T':
            return DbaseValueForm::kDateTime;
        default:
            return DbaseValueForm::kNotRead;
    }
}

// The type letters that writers use, with the digit of _NullFlags ('0')
// and dBASE 7's '@' and '+'.  Any other byte means the bytes are no field
// descriptor.
bool IsTypeByte(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '0' || c == '@' || c == '+';
}

int FullYear(unsigned char byte) {
    if (byte >= 100) return 1900 + byte;
    return (byte >= 70 ? 1900 : 2000) + byte;
}

const Version* FindVersion(unsigned char byte) {
    for (const Version& v : kVersions)
        if (v.byte == byte) return &v;
    return nullptr;
}

// The parts of ReadDbaseLayout, which share the file, the layout and the
// reports.
class LayoutReader {
public:
    LayoutReader(std::string_view file, DbaseLayout& layout, std::vector<DbaseWarning>& warnings,
                 DbaseError& error)
        : file_(file), layout_(layout), warnings_(warnings), error_(error) {}

    bool Read() {
        return ReadHeader() && ReadDescriptors() && ResolveLengths() && AssignNullBits() &&
               CheckHeaderLength();
    }

private:
    bool Refuse(std::size_t offset, std::string message) {
        error_ = {offset, false, std::move(message)};
        return false;
    }
    void Warn(std::size_t offset, std::string message) { warnings_.push_back({offset, std::move(message)}); }

    bool ReadHeader();
    bool ReadDescriptors();
    bool ReadDescriptor(std::size_t at);
    bool MissingTerminator(std::size_t at, bool whole);
    bool ResolveLengths();
    bool PlaceFields();
    bool WithinRecord(std::size_t offset, std::size_t length) const;
    bool AssignNullBits();
    bool CheckHeaderLength();
    void CountRecords();

    std::string_view file_;
    DbaseLayout& layout_;
    std::vector<DbaseWarning>& warnings_;
    DbaseError& error_;
    std::vector<unsigned char> high_bytes_;  // byte 17 of each field's descriptor
    std::size_t terminator_ = 0;
    std::size_t null_flags_descriptor_ = 0;
    bool has_null_flags_ = false;
};

bool LayoutReader::ReadHeader() {
    // A dBASE header is 32 bytes before its first field descriptor.
    if (file_.size() < kHeaderSize)
        return Refuse(file_.size(), "the file is " + Number(file_.size()) +
                                        " bytes long, shorter than the 32-byte header of a dBASE table");
    const auto version = static_cast<unsigned char>(file_[0]);
    const Version* known = FindVersion(version);
    // Another version byte means another layout (dBASE II's fixed header,
    // dBASE 7's 48-byte descriptors, SQL system tables) or no table.
    if (version == 0x8C) return Refuse(0, "version byte 0x8C is that of a dBASE 7 table, which is not read");
    if (known == nullptr)
        return Refuse(0, "version byte " + Hex(version) + " is that of no dBASE table read");
    layout_ = DbaseLayout();
    layout_.version = version;
    layout_.version_name = known->name;
    layout_.visual_foxpro = known->visual_foxpro;
    layout_.memo_kind = known->memo;
    // Visual FoxPro tells its memo file in the table flags (byte 28).
    if (known->visual_foxpro && (static_cast<unsigned char>(file_[28]) & 0x02) != 0)
        layout_.memo_kind = DbaseMemoKind::kFoxPro;
    layout_.year = FullYear(static_cast<unsigned char>(file_[1]));
    layout_.month = static_cast<unsigned char>(file_[2]);
    layout_.day = static_cast<unsigned char>(file_[3]);
    layout_.header_record_count = Little32(file_, 4);
    layout_.header_length = Little16(file_, 8);
    layout_.record_length = Little16(file_, 10);
    layout_.language_driver = static_cast<unsigned char>(file_[29]);
    return true;
}

// Descriptors follow the header, 32 bytes each, up to a 0x0D byte.
bool LayoutReader::ReadDescriptors() {
    std::size_t at = kHeaderSize;
    for (;;) {
        if (at < file_.size() && file_[at] == kTerminator) break;
        const bool whole = at < file_.size() && file_.size() - at >= kDescriptorSize;
        if (!whole || !ReadDescriptor(at)) return MissingTerminator(at, whole);
        at += kDescriptorSize;
    }
    terminator_ = at;
    // A record is at least its deletion flag and one field.
    if (layout_.fields.empty()) return Refuse(at, "the table has no fields");
    // dBASE and FoxPro hold at most 255 fields, _NullFlags counted; other
    // writers (R's among them) write more, each descriptor as sound as the
    // others, and every reader reads them.
    const std::size_t count = layout_.fields.size() + (has_null_flags_ ? 1 : 0);
    if (count > kMaxFields)
        Warn(kHeaderSize + kMaxFields * kDescriptorSize,
             "the table has " + std::to_string(count) +
                 " fields, more than the 255 that dBASE and FoxPro hold; they are read as their descriptors "
                 "lay them out");
    return true;
}

// Where the bytes at are no descriptor (whole tells whether the file
// holds 32 bytes there): from the header's last byte on, they were never
// meant as one, and it is the terminator that is missing.
bool LayoutReader::MissingTerminator(std::size_t at, bool whole) {
    if (at + 1 >= layout_.header_length && layout_.header_length > kHeaderSize)
        return Refuse(layout_.header_length - 1,
                      "no 0x0D byte ends the field descriptors within the header's " +
                          Number(layout_.header_length) + " bytes");
    if (at >= file_.size())
        return Refuse(file_.size(),
                      "the field descriptors run to the file's end with no 0x0D byte after them");
    if (!whole)
        return Refuse(at, "the field descriptor at byte " + Number(at) + " is cut off by the file's end");
    return false;  // ReadDescriptor said why
}

bool LayoutReader::ReadDescriptor(std::size_t at) {
    const std::string_view bytes = file_.substr(at, kDescriptorSize);
    DbaseField field;
    field.name = std::string(bytes.substr(0, std::min<std::size_t>(bytes.find('\0'), 11)));
    field.type = bytes[11];
    field.descriptor = at;
    const std::size_t number = layout_.fields.size() + 1;
    if (!IsTypeByte(field.type)) {
        if (layout_.version == 0x04 && layout_.fields.empty())
            return Refuse(0,
                          "version byte 0x04 with no field descriptor after the header is a dBASE 7 "
                          "table, whose 48-byte descriptors are not read");
        return Refuse(at + 11, "the type byte " + Hex(static_cast<unsigned char>(field.type)) + " of field " +
                                   Number(number) + " is no field type");
    }
    // Every dBASE program refuses a field without a name.
    if (field.name.empty()) return Refuse(at, "field " + Number(number) + " has no name");
    field.length = static_cast<unsigned char>(bytes[16]);
    field.decimals = static_cast<unsigned char>(bytes[17]);
    const auto flags = static_cast<unsigned char>(bytes[18]);
    if (layout_.visual_foxpro) {
        field.offset = Little32(bytes, 12);
        field.binary = (flags & kBinaryFlag) != 0;
        if (field.type == '0' && (flags & kSystemFlag) != 0 && !has_null_flags_) {
            layout_.null_flags_offset = field.offset;
            layout_.null_flags_length = field.length;
            null_flags_descriptor_ = at;
            has_null_flags_ = true;
            // Its bytes would hold no bit.
            return field.length > 0 || Refuse(at + 16, "the _NullFlags field has length 0");
        }
        // The bit is told apart from the others once all fields are read.
        if ((flags & kNullableFlag) != 0) field.null_bit = 0;
    }
    field.form = FormOf(field.type, layout_.visual_foxpro);
    if (field.type == 'M' && layout_.memo_kind == DbaseMemoKind::kNone) {
        layout_.memo_kind = layout_.visual_foxpro ? DbaseMemoKind::kFoxPro : DbaseMemoKind::kDbase3;
        if (!layout_.visual_foxpro)
            Warn(0, "version byte " + Hex(layout_.version) + " says the table has no memo file, yet field " +
                        DbaseShownBytes(field.name) +
                        " is a memo field: its memo file is read as a dBASE III one");
    }
    layout_.fields.push_back(std::move(field));
    high_bytes_.push_back(bytes[17]);
    return true;
}

// Byte 16 is the length; some writers keep the high byte of a text field
// longer than 255 in byte 17 (the decimals, which text fields lack).  Byte
// 17 is taken so only where the lengths then add up to the record length
// and do not otherwise; Visual FoxPro's text fields are at most 254 long.
// Fields lie one after another from byte 1 of the record, but in Visual
// FoxPro, whose descriptors say where each starts.
bool LayoutReader::ResolveLengths() {
    std::size_t low_total = 1 + layout_.null_flags_length, high_total = low_total;
    for (std::size_t i = 0; i < layout_.fields.size(); ++i) {
        const DbaseField& field = layout_.fields[i];
        low_total += field.length;
        high_total += field.length + (field.type == 'C' ? high_bytes_[i] * std::size_t{256} : 0);
    }
    std::size_t total = low_total;
    // (Where no text field has a byte 17 the two totals are the same.)
    if (!layout_.visual_foxpro && high_total == layout_.record_length) {
        for (std::size_t i = 0; i < layout_.fields.size(); ++i) {
            DbaseField& field = layout_.fields[i];
            if (field.type != 'C') continue;
            field.length += high_bytes_[i] * std::size_t{256};
            field.decimals = 0;
        }
        total = high_total;
    }
    // Fields cannot overlap: a record shorter than they are cannot hold them.
    if (total > layout_.record_length)
        return Refuse(10, "the record length " + Number(layout_.record_length) + " is shorter than the " +
                              Number(total) + " bytes that the deletion flag and the fields take");
    if (total < layout_.record_length)
        Warn(10,
             "the record length " + Number(layout_.record_length) + " is longer than the " + Number(total) +
                 " bytes that the deletion flag and the fields take: the rest of each record is passed over");
    return PlaceFields();
}

// Bytes offset to offset + length - 1 of a record, after its flag, with
// no sum that could wrap (a Visual FoxPro offset is any 32-bit number).
bool LayoutReader::WithinRecord(std::size_t offset, std::size_t length) const {
    return offset >= 1 && offset <= layout_.record_length && length <= layout_.record_length - offset;
}

bool LayoutReader::PlaceFields() {
    std::size_t offset = 1;
    for (DbaseField& field : layout_.fields) {
        // A field of no bytes holds no value, and no writer makes one.
        if (field.length == 0)
            return Refuse(field.descriptor + 16, "field " + DbaseShownBytes(field.name) + " has length 0");
        // The binary forms, and L, are read at their own width: another
        // length would be read wrong.
        const std::size_t fixed = FixedLength(field.form);
        if (fixed != 0 && field.length != fixed)
            return Refuse(field.descriptor + 16, "field " + DbaseShownBytes(field.name) + " of type " +
                                                     field.type + " has length " + Number(field.length) +
                                                     ", not the " + Number(fixed) + " that its values take");
        if (!layout_.visual_foxpro) field.offset = offset;
        offset += field.length;
        // A field that reaches past its record would read the next one.
        if (!WithinRecord(field.offset, field.length))
            return Refuse(field.descriptor + 12,
                          "field " + DbaseShownBytes(field.name) + " at bytes " + Number(field.offset) + "-" +
                              Number(field.offset + field.length - 1) + " of the record lies outside its " +
                              Number(layout_.record_length) + " bytes");
    }
    if (has_null_flags_ && !WithinRecord(layout_.null_flags_offset, layout_.null_flags_length))
        return Refuse(null_flags_descriptor_ + 12, "the _NullFlags field lies outside the record");
    return true;
}

// Visual FoxPro keeps a bit of _NullFlags, in field order from the lowest
// bit, for each field that takes null values, after one for each varchar
// and varbinary field (which tells whether its value fills the field).
bool LayoutReader::AssignNullBits() {
    if (!layout_.visual_foxpro) return true;
    std::size_t bit = 0;
    for (DbaseField& field : layout_.fields) {
        if (field.type == 'V' || field.type == 'Q') ++bit;
        if (field.null_bit >= 0) field.null_bit = static_cast<int>(bit++);
    }
    if (bit == 0) return true;
    if (!has_null_flags_) {
        for (DbaseField& field : layout_.fields) field.null_bit = -1;
        Warn(kHeaderSize,
             "fields are marked as taking null values, but the table has no _NullFlags field: "
             "their values are read as they stand");
        return true;
    }
    // Bits past its bytes would be read from the next field.
    if (bit > layout_.null_flags_length * 8)
        return Refuse(null_flags_descriptor_ + 16,
                      "the _NullFlags field's " + Number(layout_.null_flags_length) +
                          " bytes hold fewer than the " + Number(bit) + " bits its fields take");
    return true;
}

// Every reader reads the records from the header length, so that is
// where they are read from, also when the descriptors end elsewhere.
bool LayoutReader::CheckHeaderLength() {
    const std::size_t descriptors_end = terminator_ + 1;
    const std::size_t length = layout_.header_length;
    // Records that start inside the descriptors, or past the file, are no
    // records.
    if (length < descriptors_end)
        return Refuse(8, "the header length " + Number(length) +
                             " ends inside the field descriptors, which end at byte " +
                             Number(descriptors_end));
    if (length > file_.size())
        return Refuse(8, "the records start at byte " + Number(length) +
                             " (the header length), past the file's end at byte " + Number(file_.size()));
    const std::size_t expected = descriptors_end + (layout_.visual_foxpro ? kBacklinkSize : 0);
    if (length < expected)
        Warn(8, "the header length " + Number(length) +
                    " leaves less than Visual FoxPro's 263-byte backlink "
                    "after the field descriptors: records are read from byte " +
                    Number(length));
    else if (length > expected)
        Warn(8, "the header length " + Number(length) + " is longer than the " + Number(expected) +
                    " bytes its field descriptors take: records are read from byte " + Number(length));
    CountRecords();
    return true;
}

// Only whole records are read, and no more than the header counts.
void LayoutReader::CountRecords() {
    const std::uint64_t counted = layout_.header_record_count;
    const std::uint64_t present = (file_.size() - layout_.header_length) / layout_.record_length;
    if (counted > present) {
        Warn(4, "the header counts " + Number(counted) + " records, but the file holds only " +
                    Number(present) + " whole records after its header: those " + Number(present) +
                    " are read");
        layout_.record_count = static_cast<std::size_t>(present);
        return;
    }
    layout_.record_count = static_cast<std::size_t>(counted);
    const std::size_t end = layout_.header_length + layout_.record_count * layout_.record_length;
    if (counted < present) {
        Warn(4, "the header counts " + Number(counted) + " records, but the file holds " + Number(present) +
                    " whole records after its header: the " + Number(counted) + " counted are read");
    } else if (end == file_.size()) {
        Warn(end,
             "the file has no end-of-file byte (0x1A) after its last record, which many writers leave out");
    } else if (file_[end] != kEndOfFile) {
        Warn(end, "the byte after the last record is " + Hex(static_cast<unsigned char>(file_[end])) +
                      ", not the end-of-file byte 0x1A");
    }
}

}  // namespace

std::string DbaseShownBytes(std::string_view bytes) { return std::string(bytes); }

std::uint64_t DbaseTableExtent(std::string_view header) {
    if (header.size() < kHeaderSize || FindVersion(static_cast<unsigned char>(header[0])) == nullptr)
        return 0;
    return Little16(header, 8) + std::uint64_t{Little32(header, 4)} * Little16(header, 10) + 1;
}

bool ReadDbaseLayout(std::string_view file, DbaseLayout& layout, std::vector<DbaseWarning>& warnings,
                     DbaseError& error) {
    return LayoutReader(file, layout, warnings, error).Read();
}

}  // namespace dbfmt_cli
