// The parts of a dBASE file as WriteDbase writes them, for a writer that
// puts a table's records into the file a part at a time: the header that
// counts them, each record, the end byte.  The entry point is these parts
// run over the whole table.
#ifndef DBFMT_WRITERS_DBASE_RECORDS_H
#define DBFMT_WRITERS_DBASE_RECORDS_H

#include <cstddef>
#include <cstdint>

#include "../platform/platform.h"
#include "../table/table_view.h"
#include "dbfmt.h"

namespace dbfmt {

// The header (saying record_count records), the field descriptors of
// table and the header's terminator.
void WriteDbaseHead(const TableView& table, std::uint32_t record_count, platform::OutputFile& file) noexcept;

// What a record field needs to know of its column, worked out once per
// write instead of once per value.
struct DbaseColumn {
    std::size_t length;  // min(width, 254): the field's bytes in a record
    // Room for what is read, its NUL, and the field's bytes.
    std::size_t scratch_size;
    // The most characters of a value read: a number whole, whatever the
    // width (a number cut would be another number; none is longer than
    // kNumberTextMax); any other value up to the width, the field's bytes
    // and more.
    std::uint32_t limit;
    std::uint16_t decimals;
    bool number;
    bool logical;
};

DbaseColumn DbaseColumnOf(const TableView& table, int field) noexcept;

// Writes the record whose text (values each ended by '\n', the whole by
// a NUL) is record_text; false when a scratch buffer cannot be obtained.
bool WriteDbaseRecord(const DbaseColumn* columns, int count, const char* record_text,
                      platform::OutputFile& file) noexcept;

// The end-of-file byte after the last record.
void WriteDbaseEnd(platform::OutputFile& file) noexcept;

}  // namespace dbfmt

#endif  // DBFMT_WRITERS_DBASE_RECORDS_H
