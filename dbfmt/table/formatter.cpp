// Construction and destruction of the table object.
#include "../platform/platform.h"
#include "dbfmt.h"
#include "record_buffer.h"

// fieldTypes, fieldNames and currentRecord are read only below fieldCount
// and while recordCount is above 0, so they need no value here.
// cppcheck-suppress uninitMemberVar
DbFormatter::DbFormatter() : fieldCount(0), firstRecord(nullptr), recordCount(0) {
    for (int i = 0; i < DBFMT_MAX_FIELDS; ++i) {
        fieldWidths[i] = 0;
        fieldDecimals[i] = 0;
    }
}

DbFormatter::~DbFormatter() {
    for (int i = 0; i < fieldCount; ++i) dbfmt::platform::Release(fieldNames[i]);
    RecordNode* node = firstRecord;
    while (node != nullptr) {
        RecordNode* next = node->next;
        dbfmt::ReleaseRecordNode(node);
        node = next;
    }
}
