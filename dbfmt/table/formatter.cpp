// Construction and destruction of the table object.
#include "../platform/platform.h"
#include "dbfmt.h"
#include "record_buffer.h"
#include "table_operations.h"

namespace dbfmt {

// fieldTypes, fieldNames and currentRecord are read only below fieldCount
// and while recordCount is above 0, so they need no value here.
void ClearTable(TableMembers& table) noexcept {
    table.fieldCount = 0;
    table.firstRecord = nullptr;
    table.recordCount = 0;
    for (int i = 0; i < table.maxFields; ++i) {
        table.fieldWidths[i] = 0;
        table.fieldDecimals[i] = 0;
    }
}

void ReleaseTable(TableMembers& table) noexcept {
    for (int i = 0; i < table.fieldCount; ++i) platform::Release(table.fieldNames[i]);
    RecordNode* node = table.firstRecord;
    while (node != nullptr) {
        RecordNode* next = node->next;
        ReleaseRecordNode(node);
        node = next;
    }
}

}  // namespace dbfmt

// ClearTable sets the members that are read before they are written.
// cppcheck-suppress uninitMemberVar
DbFormatter::DbFormatter() : fieldCount(0), firstRecord(nullptr), recordCount(0) {
    dbfmt::TableMembers members(*this);
    dbfmt::ClearTable(members);
}

DbFormatter::~DbFormatter() {
    dbfmt::TableMembers members(*this);
    dbfmt::ReleaseTable(members);
}
