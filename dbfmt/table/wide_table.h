// A table of up to 255 fields, for programs linked with the library's
// objects (the dbfmt command): DbFormatter's members, operations and
// results on field arrays of kWideTableMaxFields, the most fields that
// dBASE III readers read.  Its files are those a DbFormatter of the same
// fields and records writes.  Hosts of the shared library keep
// DbFormatter, whose layout and 64 fields do not change; the shared
// library holds no WideTable.
#ifndef DBFMT_TABLE_WIDE_TABLE_H
#define DBFMT_TABLE_WIDE_TABLE_H

#include <cstddef>
#include <cstdint>

#include "dbfmt.h"
#include "record_figures.h"
#include "table_view.h"

namespace dbfmt {

class WideTable {
public:
    WideTable() noexcept;
    ~WideTable();
    WideTable(const WideTable&) = delete;
    WideTable& operator=(const WideTable&) = delete;

    // As DbFormatter's, with DBFMT_TOO_MANY_FIELDS past 255 fields.
    std::int32_t AddField(char type, const char* name) noexcept;
    std::int32_t AddRecord(int type, ...) noexcept;
    // AddRecord from arrays: letters[i] and values[i] are field i's letter
    // and value pointer; the list ends at a letter 0, after count pairs or
    // after the last field.
    std::int32_t AddRecordFrom(const int* letters, const void* const* values, std::size_t count) noexcept;
    // The same record followed, not stored: its results and figures are
    // AddRecordFrom's, once SettleNumberWidths has run (record_figures.h).
    std::int32_t FollowRecordFrom(RecordFigures& figures, const int* letters, const void* const* values,
                                  std::size_t count) noexcept;
    void SettleNumberWidths(const RecordFigures& figures) noexcept;
    std::int32_t WriteDbase(const char* path) noexcept;
    std::int32_t WriteDelimited(const char* path) noexcept;
    std::int32_t WriteColumns(const char* path) noexcept;

    std::uint16_t fieldCount;
    char fieldTypes[kWideTableMaxFields];
    char* fieldNames[kWideTableMaxFields]; /* owned 257-byte buffers */
    std::uint16_t fieldWidths[kWideTableMaxFields];
    std::uint16_t fieldDecimals[kWideTableMaxFields];
    RecordNode* firstRecord;   /* null while recordCount is 0 */
    RecordNode* currentRecord; /* the last record */
    std::int32_t recordCount;
};

}  // namespace dbfmt

#endif  // DBFMT_TABLE_WIDE_TABLE_H
