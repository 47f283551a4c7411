// WriteDbase: the table as a dBASE III file (version 3, no memo): header,
// field descriptors, terminator, fixed-length records and end byte, in
// one pass.
#include <cstring>

#include "../platform/platform.h"
#include "dbase_number.h"
#include "dbase_records.h"
#include "dbfmt.h"
#include "table_files.h"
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

// min(width, 254), and 1 for a column that no value widened (no record
// yet, or only empty or missing values): readers refuse fields of length
// 0, so such a field holds one space in every record.
std::size_t FieldLength(const TableView& table, int field) noexcept {
    const std::size_t width = table.fieldWidths[field];
    if (width == 0) return 1;
    return width < DBASE_FIELD_MAX ? width : DBASE_FIELD_MAX;
}

void WriteHeader(const TableView& table, std::uint32_t record_count, platform::OutputFile& file) noexcept {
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
    PutLittleEndian(header + 4, record_count, 4);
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
    // out is zero-filled: the name needs no NUL of its own.
    if (type == 'T') std::memcpy(out + length, "TM9", 3);  // NOLINT(bugprone-not-null-terminated-result)
}

void WriteDescriptor(const TableView& table, int field, platform::OutputFile& file) noexcept {
    unsigned char descriptor[kDescriptorSize] = {};
    const char type = table.fieldTypes[field];
    PutDescriptorName(table.fieldNames[field], type, descriptor);
    descriptor[11] = static_cast<unsigned char>(type == 'T' ? 'C' : type);
    descriptor[16] = static_cast<unsigned char>(FieldLength(table, field));
    // Both numeric types carry their decimal count: readers take a count of
    // 0 for a column of whole numbers and would drop the fractions.
    if (type == 'N' || type == 'F')
        descriptor[17] = static_cast<unsigned char>(table.fieldDecimals[field] & 0xFF);
    platform::WriteBytes(file, reinterpret_cast<const char*>(descriptor), sizeof descriptor);
}

// Everything but a number left-justified in the field and cut to it.
void ShapeText(const DbaseColumn& column, char* text, std::int32_t value_length) noexcept {
    const std::size_t length = static_cast<std::size_t>(value_length);
    if (length < column.length) std::memset(text + length, ' ', column.length - length);
}

}  // namespace

void WriteDbaseHead(const TableView& table, std::uint32_t record_count, platform::OutputFile& file) noexcept {
    WriteHeader(table, record_count, file);
    for (int i = 0; i < table.fieldCount; ++i) WriteDescriptor(table, i, file);
    platform::WriteBytes(file, &kHeaderTerminator, 1);
}

void WriteDbaseEnd(platform::OutputFile& file) noexcept { platform::WriteBytes(file, &kEndOfFile, 1); }

DbaseColumn DbaseColumnOf(const TableView& table, int field) noexcept {
    const char type = table.fieldTypes[field];
    const std::uint16_t width = table.fieldWidths[field];
    const std::size_t length = FieldLength(table, field);
    if (type == 'F' || type == 'N') {
        constexpr std::size_t kStored = platform::kNumberTextMax;
        return {length,
                (length > kStored ? length : kStored) + 1,
                static_cast<std::uint32_t>(kStored),
                table.fieldDecimals[field],
                true,
                false};
    }
    const std::size_t room = width > length ? width : length;
    return {length, room + 1, width, 0, false, type == 'L'};
}

bool WriteDbaseRecord(const DbaseColumn* columns, int count, const char* record_text,
                      platform::OutputFile& file) noexcept {
    platform::WriteBytes(file, " ", 1);  // deletion flag: not deleted
    std::int32_t position = 0;
    for (int i = 0; i < count; ++i) {
        const DbaseColumn& column = columns[i];
        const Scratch scratch(column.scratch_size);
        if (!scratch.ok()) return false;
        std::int32_t length = NextValue(record_text, position, scratch.data(), column.limit);
        if (column.number) {
            ShapeDbaseNumber(scratch.data(), static_cast<std::size_t>(length), column.length,
                             column.decimals);
        } else {
            if (column.logical && length == 0) {
                // The dBASE mark of an unknown logical; readers take a blank
                // one for false.
                std::memcpy(scratch.data(), "?", 2);
                length = 1;
            }
            ShapeText(column, scratch.data(), length);
        }
        platform::WriteBytes(file, scratch.data(), column.length);
    }
    return true;
}

std::int32_t WriteDbaseFile(const TableView& table, const char* path) noexcept {
    platform::OutputFile file;
    const std::int32_t opened = OpenForWriting(table, path, platform::FileMode::kBinary, file);
    if (opened != DBFMT_OK) return opened;

    WriteDbaseHead(table, static_cast<std::uint32_t>(table.recordCount), file);
    DbaseColumn columns[kWideTableMaxFields];
    for (int i = 0; i < table.fieldCount; ++i) columns[i] = DbaseColumnOf(table, i);
    const RecordNode* record = table.firstRecord;
    RecordPrefetch prefetch(record);
    // A failed write ends the walk; CloseFile then gives its code.
    for (std::int32_t r = 0; r < table.recordCount && !platform::Failed(file); ++r, record = record->next) {
        prefetch.Step();
        if (!WriteDbaseRecord(columns, table.fieldCount, record->text, file)) {
            (void)platform::CloseFile(file);
            return DBFMT_NO_MEMORY;
        }
    }
    WriteDbaseEnd(file);
    return platform::CloseFile(file);
}

}  // namespace dbfmt

std::int32_t DbFormatter::WriteDbase(const char* path) { return dbfmt::WriteDbaseFile(*this, path); }
