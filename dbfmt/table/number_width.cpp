#include "number_width.h"

#include <cstring>

namespace dbfmt {

namespace {

constexpr std::size_t kFigureMax = UINT16_MAX;

std::uint16_t Saturated(std::size_t value) noexcept {
    return static_cast<std::uint16_t>(value < kFigureMax ? value : kFigureMax);
}

std::size_t Larger(std::size_t a, std::size_t b) noexcept { return a > b ? a : b; }

// The widest of the numbers that the records before the last hold for
// field, at the given decimal count.  A missing value needs no room.
template <class Table>
std::size_t WidestEarlierNumber(const Table& table, int field, std::size_t decimals) noexcept {
    std::size_t widest = 0;
    for (const RecordNode* node = table.firstRecord; node != table.currentRecord; node = node->next) {
        const char* value = node->text;
        for (int i = 0; i < field && value != nullptr; ++i) {
            value = std::strchr(value, '\n');
            if (value != nullptr) ++value;
        }
        if (value == nullptr) continue;
        const char* end = std::strchr(value, '\n');
        const std::size_t length =
            end != nullptr ? static_cast<std::size_t>(end - value) : std::strlen(value);
        if (length == 0) continue;
        widest = Larger(widest, NumberWidth(DescribeNumberText(value, length), length, decimals));
    }
    return widest;
}

}  // namespace

template <class Table>
void FollowGrowingDecimals(Table& table, int field, const NumberText& number, std::size_t length,
                           std::size_t decimals_needed) noexcept {
    std::uint16_t& width = table.fieldWidths[field];
    const std::size_t before = table.fieldDecimals[field];
    const std::size_t after = Saturated(decimals_needed);
    table.fieldDecimals[field] = static_cast<std::uint16_t>(after);
    const std::size_t own = NumberWidth(number, length, after);
    // A larger count adds at most as many zeros to an earlier number as it
    // grew by (and one more, its point, to a whole number that had none),
    // so where the new number reaches that, it sets the width alone.
    const std::size_t earlier_at_most = width + (after - before) + (before == 0 ? 1 : 0);
    std::size_t widest = own;
    if (width != 0 && own < earlier_at_most)
        widest = Larger(widest, WidestEarlierNumber(table, field, after));
    if (widest > width) width = Saturated(widest);
}

template void FollowGrowingDecimals(DbFormatter&, int, const NumberText&, std::size_t, std::size_t) noexcept;
template void FollowGrowingDecimals(TableMembers&, int, const NumberText&, std::size_t, std::size_t) noexcept;

}  // namespace dbfmt
