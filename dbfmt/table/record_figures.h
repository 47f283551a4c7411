// The column figures that AddRecord gives a table's fields, gathered from
// records that are not kept: for a program that reads its rows twice and
// needs the widths and decimal counts before the second reading, without a
// record node, a record text or an allocation a record.  The values go
// through the code AddRecord runs (record_entry.cpp): the same checks,
// the same number texts, the same figures.
#ifndef DBFMT_TABLE_RECORD_FIGURES_H
#define DBFMT_TABLE_RECORD_FIGURES_H

#include <cstddef>
#include <cstdint>

#include "table_view.h"

namespace dbfmt {

// What one number field's numbers need, whatever their order: the longest
// stored text, and the characters around the point of the longest point
// forms, from which the width at any decimal count follows.
struct NumberFigures {
    std::size_t longest_text = 0;
    std::size_t most_whole = 0;              // before the point, of any number written padded
    std::size_t most_whole_no_fraction = 0;  // the same, of the numbers without decimals
    std::size_t most_with_fraction = 0;      // whole, point and decimals, of those with decimals

    // The widest number at the given decimal count (NumberWidth's, over all).
    std::size_t WidthAt(std::size_t decimals) const noexcept;
};

// Called with each number's stored text, as AddRecord would store it;
// length excludes the NUL that ends text.
using NumberTextSeen = void (*)(void* context, int field, const char* text, std::size_t length);

// The figures of a table whose records are followed but not stored.
struct RecordFigures {
    NumberFigures numbers[kWideTableMaxFields];
    std::int32_t records = 0;  // the records followed in full
    NumberTextSeen seen = nullptr;
    void* context = nullptr;
};

// Follows one record as AddRecordFrom would add it to table (its letters
// and values alike, and the same results, DBFMT_INVALID for a text holding
// a newline or a letter not the field's), raising table's text, date and
// logical figures and its number decimal counts, and figures' numbers; the
// table's records are not touched.
std::int32_t FollowRecordFrom(TableMembers& table, RecordFigures& figures, const int* letters,
                              const void* const* values, std::size_t count) noexcept;

// Raises table's number widths to those of the numbers followed, at the
// table's decimal counts: after the last record, before the widths are read.
void SettleNumberWidths(TableMembers& table, const RecordFigures& figures) noexcept;

}  // namespace dbfmt

#endif  // DBFMT_TABLE_RECORD_FIGURES_H
