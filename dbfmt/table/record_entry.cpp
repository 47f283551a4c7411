// AddRecord: one record from a list of type letters and value pointers.
// Every value is rendered to text once, appended to the record, and the
// field's column figures follow it, so the writers know every column's
// size before they read a record.
#include "record_entry.h"

#include <cstring>

#include "../platform/platform.h"
#include "number_decimals.h"
#include "number_text.h"
#include "number_width.h"
#include "record_buffer.h"
#include "record_figures.h"

namespace dbfmt {

namespace {

constexpr std::size_t kNumberScratchSize = 256;
constexpr std::uint16_t kFigureMax = UINT16_MAX;

// Column figures never fall, and stay at 65535 where a length passes it.
void RaiseFigure(std::uint16_t& figure, std::size_t value) noexcept {
    if (value > figure) figure = value > kFigureMax ? kFigureMax : static_cast<std::uint16_t>(value);
}

// Where the writing of one record stands: its node and its text's length.
// The target of AddRecord: each value appended to the record's text, and
// the number figures followed over the table's records.
struct RecordUnderWay {
    RecordNode* node = nullptr;
    std::size_t length = 0;
    // The numbers' rendering room, obtained at the record's first number
    // and kept for its others.
    char* scratch = nullptr;

    RecordUnderWay() = default;
    ~RecordUnderWay() {
        if (scratch != nullptr) platform::Release(scratch);
    }
    RecordUnderWay(const RecordUnderWay&) = delete;
    RecordUnderWay& operator=(const RecordUnderWay&) = delete;

    template <class Table>
    bool Begin(Table& table) noexcept;
    std::int32_t Append(const char* value, std::size_t value_length) noexcept {
        return dbfmt::Append(*node, length, value, value_length);
    }
    std::int32_t AppendNumber(int, const char* text, std::size_t text_length) noexcept {
        return Append(text, text_length);
    }
    char* Scratch() noexcept {
        if (scratch == nullptr) scratch = static_cast<char*>(platform::Allocate(kNumberScratchSize));
        return scratch;
    }
    template <class Table>
    static void FollowNumber(Table& table, int field, const NumberText& stored, std::size_t length,
                             std::size_t decimals) noexcept {
        dbfmt::FollowNumber(table, field, stored, length, decimals);
    }
};

// The target of a record followed but not stored (record_figures.h): the
// values are checked and measured alike, and nothing is kept but figures.
struct RecordFollowed {
    RecordFigures& figures;
    char scratch[kNumberScratchSize];

    template <class Table>
    static bool Begin(Table&) noexcept {
        return true;
    }
    static std::int32_t Append(const char*, std::size_t) noexcept { return DBFMT_OK; }
    std::int32_t AppendNumber(int field, const char* text, std::size_t length) noexcept {
        if (figures.seen != nullptr) figures.seen(figures.context, field, text, length);
        return DBFMT_OK;
    }
    char* Scratch() noexcept { return scratch; }
    template <class Table>
    void FollowNumber(Table& table, int field, const NumberText& stored, std::size_t length,
                      std::size_t decimals) noexcept {
        NumberFigures& number = figures.numbers[field];
        if (length > number.longest_text) number.longest_text = length;
        if (stored.whole != 0) {
            if (stored.whole > number.most_whole) number.most_whole = stored.whole;
            if (stored.decimals == 0 && stored.whole > number.most_whole_no_fraction)
                number.most_whole_no_fraction = stored.whole;
            const std::size_t with_fraction = stored.whole + 1 + stored.decimals;
            if (stored.decimals != 0 && with_fraction > number.most_with_fraction)
                number.most_with_fraction = with_fraction;
        }
        RaiseFigure(table.fieldDecimals[field], decimals);
    }
};

// A text value ends at its newline in the record text, so a value holding
// one would shift every later value of its record: it is refused.
bool HoldsNewline(const char* text, std::size_t length) noexcept {
    return std::memchr(text, '\n', length) != nullptr;
}

template <class Target>
std::int32_t StoreText(Target& record, std::uint16_t& width, const char* text) noexcept {
    const std::size_t length = std::strlen(text);
    if (HoldsNewline(text, length)) return DBFMT_INVALID;
    const std::int32_t result = record.Append(text, length);
    RaiseFigure(width, length);
    return result;
}

// A date or time: its column is 8 wide whatever the text's length (or
// wider, where a host set it so: a width never falls).
template <class Target>
std::int32_t StoreDateTime(Target& record, std::uint16_t& width, const char* text) noexcept {
    const std::size_t length = std::strlen(text);
    if (HoldsNewline(text, length)) return DBFMT_INVALID;
    RaiseFigure(width, 8);
    return record.Append(text, length);
}

template <class Target>
std::int32_t StoreFlag(Target& record, std::uint16_t& width, char flag) noexcept {
    RaiseFigure(width, 1);
    return record.Append(flag != 0 ? "T" : "F", 1);
}

// A missing value: an empty line in the record text, read back as empty by
// every writer; no column figure changes.
template <class Target>
std::int32_t StoreMissing(Target& record) noexcept {
    return record.Append("", 0);
}

template <class Table, class Target>
std::int32_t StoreNumber(Table& table, int field, Target& record, double value) noexcept {
    char* scratch = record.Scratch();
    if (scratch == nullptr) return DBFMT_NO_MEMORY;
    const std::size_t length = platform::FormatNumber(value, 15, scratch);
    const NumberText stored = DescribeNumberText(scratch, length);
    const std::size_t decimals =
        DecimalsOf(value, scratch, length, stored, scratch + platform::kNumberTextMax);
    const std::int32_t result = record.AppendNumber(field, scratch, length);
    // The column must hold the text and, in the dBASE file, its point form
    // padded to the column's decimal count.
    record.FollowNumber(table, field, stored, length, decimals);
    return result;
}

// Stores the value for field, reading its pointer from pairs by the
// field's letter.  A null pointer stands for a missing value.
template <class Table, class Pairs, class Target>
std::int32_t StoreValue(Table& table, int field, Target& record, Pairs& pairs) noexcept {
    std::uint16_t& width = table.fieldWidths[field];
    switch (table.fieldTypes[field]) {
        case 'C': {
            const char* text = pairs.Text();
            return text == nullptr ? StoreMissing(record) : StoreText(record, width, text);
        }
        case 'D':
        case 'T': {
            const char* text = pairs.Text();
            return text == nullptr ? StoreMissing(record) : StoreDateTime(record, width, text);
        }
        case 'L': {
            const char* flag = pairs.Text();
            return flag == nullptr ? StoreMissing(record) : StoreFlag(record, width, *flag);
        }
        default: {  // 'F' and 'N'
            const double* number = pairs.Number();
            if (number == nullptr) return StoreMissing(record);
            return StoreNumber(table, field, record, *number);
        }
    }
}

template <class Table>
void LinkAtTail(Table& table, RecordNode* node) noexcept {
    if (table.recordCount == 0) {
        table.firstRecord = node;
    } else {
        table.currentRecord->next = node;
    }
    table.currentRecord = node;
    ++table.recordCount;
}

template <class Table>
bool RecordUnderWay::Begin(Table& table) noexcept {
    node = CreateRecordNode();
    if (node == nullptr) return false;
    // From here on the record belongs to the table, whatever fails later.
    LinkAtTail(table, node);
    return true;
}

bool SameLetter(int type, char field_type) noexcept {
    return static_cast<unsigned char>(type) == static_cast<unsigned char>(field_type);
}

// The pairs of a variable argument list.  Text gives the value of a "C",
// "D", "T" or "L" field, Number that of an "F" or "N" field.
class ArgumentPairs {
public:
    // va_copy gives a list that can be passed on by reference on every ABI,
    // including those where va_list is an array type.
    ArgumentPairs(int first_letter, va_list args) noexcept : letter_(first_letter) { va_copy(list_, args); }
    ~ArgumentPairs() { va_end(list_); }
    ArgumentPairs(const ArgumentPairs&) = delete;
    ArgumentPairs& operator=(const ArgumentPairs&) = delete;

    int Letter() const noexcept { return letter_; }
    const char* Text() noexcept { return va_arg(list_, const char*); }
    const double* Number() noexcept { return va_arg(list_, const double*); }
    void Next() noexcept { letter_ = va_arg(list_, int); }

private:
    int letter_;
    va_list list_;
};

// The pairs of two arrays: letters[i] and values[i], up to count pairs.
class ArrayPairs {
public:
    ArrayPairs(const int* letters, const void* const* values, std::size_t count) noexcept
        : letters_(letters), values_(values), count_(count) {}

    int Letter() const noexcept { return field_ < count_ ? letters_[field_] : 0; }
    const char* Text() const noexcept { return static_cast<const char*>(values_[field_]); }
    const double* Number() const noexcept { return static_cast<const double*>(values_[field_]); }
    void Next() noexcept { ++field_; }

private:
    const int* letters_;
    const void* const* values_;
    std::size_t count_;
    std::size_t field_ = 0;
};

// Table: a DbFormatter, whose members are reached at their fixed offsets
// (3.5% fewer instructions a record than through TableMembers), or a
// WideTable's TableMembers.
template <class Table, class Pairs, class Target>
std::int32_t EnterRecord(Table& table, Pairs& pairs, Target& record) noexcept {
    if (table.fieldCount == 0) return DBFMT_INVALID;
    if (!record.Begin(table)) return DBFMT_NO_MEMORY;
    for (int field = 0; static_cast<unsigned char>(pairs.Letter()) != 0;) {
        if (!SameLetter(pairs.Letter(), table.fieldTypes[field])) return DBFMT_INVALID;
        const std::int32_t result = StoreValue(table, field, record, pairs);
        if (result != DBFMT_OK || ++field == table.fieldCount) return result;
        pairs.Next();
    }
    return DBFMT_OK;
}

template <class Table, class Pairs>
std::int32_t AddRecordOf(Table& table, Pairs& pairs) noexcept {
    RecordUnderWay record;
    return EnterRecord(table, pairs, record);
}

}  // namespace

std::int32_t AddRecordV(TableMembers& table, int type, va_list args) noexcept {
    ArgumentPairs pairs(type, args);
    return AddRecordOf(table, pairs);
}

std::int32_t AddRecordFrom(TableMembers& table, const int* letters, const void* const* values,
                           std::size_t count) noexcept {
    ArrayPairs pairs(letters, values, count);
    return AddRecordOf(table, pairs);
}

std::int32_t FollowRecordFrom(TableMembers& table, RecordFigures& figures, const int* letters,
                              const void* const* values, std::size_t count) noexcept {
    ArrayPairs pairs(letters, values, count);
    RecordFollowed record{figures, {}};
    const std::int32_t result = EnterRecord(table, pairs, record);
    if (result == DBFMT_OK) ++figures.records;
    return result;
}

std::size_t NumberFigures::WidthAt(std::size_t decimals) const noexcept {
    // NumberWidth of each number, at its widest: with decimals every
    // number written padded shows at least that many after its point.
    std::size_t widest = longest_text;
    const std::size_t padded = decimals == 0 ? most_whole_no_fraction : most_whole + 1 + decimals;
    if (most_whole != 0 && padded > widest) widest = padded;
    if (most_with_fraction > widest) widest = most_with_fraction;
    return widest;
}

void SettleNumberWidths(TableMembers& table, const RecordFigures& figures) noexcept {
    for (int field = 0; field < table.fieldCount; ++field) {
        const char type = table.fieldTypes[field];
        if (type == 'N' || type == 'F')
            RaiseFigure(table.fieldWidths[field], figures.numbers[field].WidthAt(table.fieldDecimals[field]));
    }
}

}  // namespace dbfmt

// The host interface is a C variable argument list of letters and pointers.
std::int32_t DbFormatter::AddRecord(int type, ...) {  // NOLINT(cert-dcl50-cpp)
    va_list args;
    va_start(args, type);
    dbfmt::ArgumentPairs pairs(type, args);
    const std::int32_t result = dbfmt::AddRecordOf(*this, pairs);
    va_end(args);
    return result;
}
