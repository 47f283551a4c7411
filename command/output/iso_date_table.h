// The table that the text files are written from under --text-dates iso:
// the library's writers show a date field as MM/DD/YYYY, so this copy of
// the table holds each date as the text YYYY-MM-DD in a text field of its
// width, and every other field as it is.  The library and its writers are
// used as any host uses them.
#ifndef DBFMT_COMMAND_OUTPUT_ISO_DATE_TABLE_H
#define DBFMT_COMMAND_OUTPUT_ISO_DATE_TABLE_H

#include <cstdint>
#include <string>
#include <vector>

#include "dbfmt.h"
#include "table/wide_table.h"

namespace dbfmt_cli {

// Whether the table has a date field, which alone needs the copy.
bool HasDateField(const dbfmt::WideTable& table);

class IsoDateTable {
public:
    IsoDateTable() = default;
    IsoDateTable(const IsoDateTable&) = delete;
    IsoDateTable& operator=(const IsoDateTable&) = delete;
    // The records stay the copy's own: the library's table lets go of them
    // before it frees what it owns (the field names).
    ~IsoDateTable();

    // Copies source's fields, figures (widths: those the text files take)
    // and records; DBFMT_OK, or DBFMT_NO_MEMORY, or the library's result
    // of defining a field.
    std::int32_t Build(const dbfmt::WideTable& source, const std::uint16_t* widths);
    dbfmt::WideTable& table() { return table_; }

private:
    dbfmt::WideTable table_;
    std::vector<std::string> texts_;  // each record's text, its dates rewritten
    std::vector<RecordNode> nodes_;
};

}  // namespace dbfmt_cli

#endif
