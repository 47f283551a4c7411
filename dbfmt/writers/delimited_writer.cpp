// WriteDelimited: the table in the layout of delimited_layout.h.
#include "dbfmt.h"
#include "delimited_layout.h"
#include "text_table.h"

std::int32_t DbFormatter::WriteDelimited(const char* path) {
    if (fieldCount == 1) {
        dbfmt::CommaLayout<true> layout{*this};
        return dbfmt::WriteTextTable(*this, path, layout);
    }
    dbfmt::CommaLayout<false> layout{*this};
    return dbfmt::WriteTextTable(*this, path, layout);
}
