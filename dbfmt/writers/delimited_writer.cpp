// WriteDelimited: a line of names, then a line per record, values in their
// display forms separated by single commas.  Nothing is quoted or escaped.
#include <cstring>

#include "dbfmt.h"
#include "text_table.h"

namespace dbfmt {

namespace {

struct CommaLayout {
    const DbFormatter& table;

    void Header(platform::OutputFile& file, int field) const noexcept {
        BeforeValue(file, field);
        const char* name = table.fieldNames[field];
        platform::WriteBytes(file, name, std::strlen(name));
    }
    // The comma comes before the value's scratch buffer is obtained, so a
    // line cut short by a failure ends with it.
    static void BeforeValue(platform::OutputFile& file, int field) noexcept {
        if (field > 0) platform::WritePlain(file, ",", 1);
    }
    static void Value(platform::OutputFile& file, int, const Scratch& scratch, std::int32_t length) noexcept {
        platform::WritePlain(file, scratch.data(), static_cast<std::size_t>(length));
    }
};

}  // namespace

}  // namespace dbfmt

std::int32_t DbFormatter::WriteDelimited(const char* path) {
    dbfmt::CommaLayout layout{*this};
    return dbfmt::WriteTextTable(*this, path, layout);
}
