// WriteDbase: the table as a dBASE III file (version 3, no memo): header,
// field descriptors, terminator, fixed-length records and end byte, in
// one pass.
#include <cstring>

#include "../platform/platform.h"
#include "dbfmt.h"
#include "value_rendering.h"
#include "writer_frame.h"

namespace dbfmt {

namespace {

constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kDescriptorSize = 32;
constexpr char kHeaderTerminator = 0x0D;
constexpr char kEndOfFile = 0x1A;

void PutLittleEndian(unsigned char* at, std::uint32_t value, int bytes) noexcept {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

std::size_t FieldLength(const DbFormatter& table, int field) noexcept {
    const std::size_t width = table.fieldWidths[field];
    return width < DBASE_FIELD_MAX ? width : DBASE_FIELD_MAX;
}

void WriteHeader(const DbFormatter& table, platform::OutputFile& file) noexcept {
    unsigned char header[kHeaderSize] = {};
    header[0] = 3;
    platform::LocalDate today{};
    if (platform::Today(today)) {
        header[1] = static_cast<unsigned char>((today.year - 1900) & 0xFF);
        header[2] = static_cast<unsigned char>(today.month);
        header[3] = static_cast<unsigned char>(today.day);
    } else {
        header[1] = static_cast<unsigned char>((0 - 1900) & 0xFF);  // 148: year 0
    }
    std::uint32_t record_length = 1;
    for (int i = 0; i < table.fieldCount; ++i) record_length += FieldLength(table, i);
    PutLittleEndian(header + 4, static_cast<std::uint32_t>(table.recordCount), 4);
    PutLittleEndian(header + 8, static_cast<std::uint32_t>(kDescriptorSize * table.fieldCount + 33), 2);
    PutLittleEndian(header + 10, record_length, 2);
    platform::WriteBytes(file, reinterpret_cast<const char*>(header), sizeof header);
}

// The descriptor name: the first 10 characters, or for a time field the
// first 7 followed by "TM9", since a time is written as a character field.
void PutDescriptorName(const char* name, char type, unsigned char* out) noexcept {
    const std::size_t limit = type == 'T' ? 7 : 10;
    std::size_t length = 0;
    while (length < limit && name[length] != '\0') ++length;
    std::memcpy(out, name, length);
    if (type == 'T') std::memcpy(out + length, "TM9", 3);
}

void WriteDescriptor(const DbFormatter& table, int field, platform::OutputFile& file) noexcept {
    unsigned char descriptor[kDescriptorSize] = {};
    const char type = table.fieldTypes[field];
    PutDescriptorName(table.fieldNames[field], type, descriptor);
    descriptor[11] = static_cast<unsigned char>(type == 'T' ? 'C' : type);
    descriptor[16] = static_cast<unsigned char>(FieldLength(table, field));
    if (type == 'N') descriptor[17] = static_cast<unsigned char>(table.fieldDecimals[field] & 0xFF);
    platform::WriteBytes(file, reinterpret_cast<const char*>(descriptor), sizeof descriptor);
}

// One field of a record, exactly its field length: numbers right-justified,
// everything else left-justified and cut.  A number that its padding made
// longer than the field keeps its stored characters and the zeros that fit.
void WriteRecordField(char type, const char* text, std::size_t length, std::size_t field_length,
                      platform::OutputFile& file) noexcept {
    if (length > field_length) length = field_length;
    const std::size_t spaces = field_length - length;
    if (type == 'F' || type == 'N') {
        platform::WriteFill(file, ' ', spaces);
        platform::WriteBytes(file, text, length);
    } else {
        platform::WriteBytes(file, text, length);
        platform::WriteFill(file, ' ', spaces);
    }
}

// Writes one record; false when a scratch buffer cannot be obtained.
bool WriteRecord(const DbFormatter& table, const RecordNode& record, platform::OutputFile& file) noexcept {
    platform::WriteBytes(file, " ", 1);  // deletion flag: not deleted
    std::int32_t position = 0;
    for (int i = 0; i < table.fieldCount; ++i) {
        const std::uint16_t width = table.fieldWidths[i];
        const Scratch scratch(static_cast<std::size_t>(width) + table.fieldDecimals[i] + 1);
        if (!scratch.ok()) return false;
        std::int32_t length = NextValue(record.text, position, scratch.data(), width);
        const char type = table.fieldTypes[i];
        if (type == 'F' || type == 'N') PadFraction(scratch.data(), length, table.fieldDecimals[i]);
        WriteRecordField(type, scratch.data(), static_cast<std::size_t>(length), FieldLength(table, i), file);
    }
    return true;
}

}  // namespace

}  // namespace dbfmt

std::int32_t DbFormatter::WriteDbase(const char* path) {
    using namespace dbfmt;
    platform::OutputFile file;
    const std::int32_t opened = OpenForWriting(*this, path, platform::FileMode::kBinary, file);
    if (opened != DBFMT_OK) return opened;

    WriteHeader(*this, file);
    for (int i = 0; i < fieldCount; ++i) WriteDescriptor(*this, i, file);
    platform::WriteBytes(file, &kHeaderTerminator, 1);

    const RecordNode* record = firstRecord;
    for (std::int32_t r = 0; r < recordCount; ++r, record = record->next) {
        if (!WriteRecord(*this, *record, file)) {
            platform::CloseFile(file);
            return DBFMT_NO_MEMORY;
        }
    }
    platform::WriteBytes(file, &kEndOfFile, 1);
    platform::CloseFile(file);
    return DBFMT_OK;
}
