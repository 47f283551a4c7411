// AddField: one more column, with its type letter and a copy of its name.
#include <cstring>

#include "../platform/platform.h"
#include "dbfmt.h"
#include "table_operations.h"

namespace {

bool IsFieldType(char type) {
    switch (type) {
        case 'C':
        case 'D':
        case 'F':
        case 'L':
        case 'N':
        case 'T':
            return true;
        default:
            return false;
    }
}

}  // namespace

namespace dbfmt {

// The conditions are tested in a fixed order, so that when several hold the
// result is the first: too many fields, no memory, bad letter, long name.
std::int32_t AddFieldTo(TableMembers& table, char type, const char* name) noexcept {
    if (table.fieldCount >= table.maxFields) return DBFMT_TOO_MANY_FIELDS;
    if (name == nullptr) return DBFMT_INVALID;

    const std::size_t name_length = std::strlen(name);
    const std::int32_t result =
        name_length > static_cast<std::size_t>(DBFMT_NAME_MAX) ? DBFMT_NAME_TRUNCATED : DBFMT_OK;

    auto* buffer = static_cast<char*>(dbfmt::platform::Allocate(DBFMT_NAME_MAX + 1));
    if (buffer == nullptr) return DBFMT_NO_MEMORY;
    buffer[DBFMT_NAME_MAX] = '\0';
    if (!IsFieldType(type)) {
        dbfmt::platform::Release(buffer);
        return DBFMT_INVALID;
    }

    // A shorter name is followed by NULs up to byte 255.
    const std::size_t kept = result == DBFMT_OK ? name_length : DBFMT_NAME_MAX;
    std::memcpy(buffer, name, kept);
    std::memset(buffer + kept, 0, DBFMT_NAME_MAX - kept);
    table.fieldNames[table.fieldCount] = buffer;
    table.fieldTypes[table.fieldCount] = type;
    ++table.fieldCount;
    return result;
}

}  // namespace dbfmt

std::int32_t DbFormatter::AddField(char type, const char* name) {
    dbfmt::TableMembers members(*this);
    return dbfmt::AddFieldTo(members, type, name);
}
