#include "output/iso_date_table.h"

#include <algorithm>
#include <new>
#include <string_view>

namespace dbfmt_cli {

namespace {

constexpr std::uint16_t kIsoDateWidth = 10;  // YYYY-MM-DD

// A record's text with each date of eight digits (YYYYMMDD) as YYYY-MM-DD;
// a missing date (empty) stays empty.  Values end in '\n', in field order.
std::string IsoRecordText(const dbfmt::WideTable& source, const char* text) {
    std::string out;
    const char* value = text;
    for (int field = 0; field < source.fieldCount && *value != '\0'; ++field) {
        const char* end = value;
        while (*end != '\n' && *end != '\0') ++end;
        const std::string_view stored(value, static_cast<std::size_t>(end - value));
        if (source.fieldTypes[field] == 'D' && stored.size() == 8) {
            out.append(stored.substr(0, 4)).append(1, '-').append(stored.substr(4, 2)).append(1, '-');
            out.append(stored.substr(6, 2));
        } else {
            out.append(stored);
        }
        if (*end == '\0') break;
        out.push_back('\n');
        value = end + 1;
    }
    return out;
}

}  // namespace

bool HasDateField(const dbfmt::WideTable& table) {
    return std::find(table.fieldTypes, table.fieldTypes + table.fieldCount, 'D') !=
           table.fieldTypes + table.fieldCount;
}

IsoDateTable::~IsoDateTable() {
    table_.firstRecord = nullptr;
    table_.currentRecord = nullptr;
    table_.recordCount = 0;
}

std::int32_t IsoDateTable::Build(const dbfmt::WideTable& source, const std::uint16_t* widths) {
    for (int i = 0; i < source.fieldCount; ++i) {
        const char type = source.fieldTypes[i] == 'D' ? 'C' : source.fieldTypes[i];
        const std::int32_t defined = table_.AddField(type, source.fieldNames[i]);
        if (defined != DBFMT_OK && defined != DBFMT_NAME_TRUNCATED) return defined;
        const bool date = source.fieldTypes[i] == 'D';
        // A date field's width is 8 once a value was given: the text's is 10.
        table_.fieldWidths[i] = date && widths[i] != 0 ? kIsoDateWidth : widths[i];
        table_.fieldDecimals[i] = source.fieldDecimals[i];
    }
    try {
        for (const RecordNode* record = source.firstRecord; record != nullptr; record = record->next)
            texts_.push_back(IsoRecordText(source, record->text));
        // The texts stay where they are from here on: the nodes point into them.
        nodes_.resize(texts_.size());
    } catch (const std::bad_alloc&) {
        return DBFMT_NO_MEMORY;
    }
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        nodes_[i].text = &texts_[i][0];
        nodes_[i].capacity = static_cast<std::uint32_t>(texts_[i].size() + 1);
        nodes_[i].next = i + 1 < nodes_.size() ? &nodes_[i + 1] : nullptr;
    }
    table_.firstRecord = nodes_.empty() ? nullptr : &nodes_.front();
    table_.currentRecord = nodes_.empty() ? nullptr : &nodes_.back();
    table_.recordCount = source.recordCount;
    return DBFMT_OK;
}

}  // namespace dbfmt_cli
