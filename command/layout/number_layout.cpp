#include "layout/number_layout.h"

#include <cstring>
#include <string_view>

#include "layout/types/field_types.h"
#include "values/stored_number.h"

namespace dbfmt_cli {

namespace {

constexpr std::size_t kWidthMax = DBASE_FIELD_MAX;

bool ChosenByValues(const FieldSpec& field) {
    return !field.pinned && (field.type == 'N' || field.type == 'F');
}

// What one field's numbers need, gathered in one pass over the records:
// at a decimal count that covers every number's own, the widest number
// written in point form is the one with most characters before the point.
struct NumberColumn {
    bool seen = false;
    std::size_t decimals = 0;
    std::size_t longest_text = 0;
    std::size_t most_whole = 0;
    std::string widest;     // the number with most_whole, for the reason
    std::string tiny_kept;  // a number below 1 kept in exponent form

    void Take(std::string_view text) {
        seen = true;
        if (text.size() > longest_text) longest_text = text.size();
        const StoredNumber number = DescribeStoredNumber(text);
        if (!number.number) return;
        if (number.kept_as_text) {
            if (number.exponent < 0 && tiny_kept.empty()) tiny_kept.assign(text);
            return;
        }
        if (number.decimals > decimals) decimals = number.decimals;
        if (number.whole > most_whole) {
            most_whole = number.whole;
            // As the dBASE file writes it: a whole number without its point.
            widest.assign(text.substr(0, text.size() - (text.back() == '.' ? 1 : 0)));
        }
    }
    std::size_t Width() const {
        const std::size_t written = most_whole == 0 ? 0 : most_whole + (decimals > 0 ? 1 + decimals : 0);
        return written > longest_text ? written : longest_text;
    }
};

// The field's figures from its numbers; the reason no size holds them, or "".
std::string SetFigures(const NumberColumn& column, const FieldSpec& spec, dbfmt::WideTable& table,
                       int field) {
    if (!column.seen) return "";
    const std::size_t width = column.Width();
    table.fieldDecimals[field] = static_cast<std::uint16_t>(column.decimals);
    table.fieldWidths[field] = static_cast<std::uint16_t>(width);
    const std::string reason = "no --schema size holds its numbers as written here (";
    const std::string way = "): " + SchemaOption(spec.name, spec.type) + " leaves its size to its values";
    if (width > kWidthMax) {
        return reason + "at " + std::to_string(column.decimals) + " decimals " + column.widest + " takes " +
               std::to_string(width) + " characters, more than the " + std::to_string(kWidthMax) +
               " of a dBASE field" + way;
    }
    if (!column.tiny_kept.empty())
        return reason + column.tiny_kept + " keeps its exponent form, which a size rounds at its decimals" +
               way;
    return "";
}

}  // namespace

struct NumberLayouts::Column : NumberColumn {};

NumberLayouts::NumberLayouts(const std::vector<FieldSpec>& fields) : fields_(fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        chosen_.push_back(ChosenByValues(fields[i]));
        if (chosen_[i]) last_ = i + 1;
    }
    columns_.resize(fields.size());
}

NumberLayouts::~NumberLayouts() = default;

void NumberLayouts::TakeChosen(std::size_t field, std::string_view text) { columns_[field].Take(text); }

void NumberLayouts::Observe(const dbfmt::WideTable& table) {
    if (last_ == 0) return;
    for (const RecordNode* node = table.firstRecord; node != nullptr; node = node->next) {
        const char* at = node->text;
        for (std::size_t i = 0; i < last_ && *at != '\0'; ++i) {
            const std::size_t length = std::strcspn(at, "\n");
            if (chosen_[i] && length != 0) TakeChosen(i, {at, length});
            at += length + (at[length] == '\n' ? 1 : 0);
        }
    }
}

void NumberLayouts::Apply(const std::vector<std::size_t>& written_decimals, dbfmt::WideTable& table,
                          TableNotes& notes) {
    if (last_ == 0) return;
    const std::size_t count = fields_.size() < static_cast<std::size_t>(table.fieldCount)
                                  ? fields_.size()
                                  : static_cast<std::size_t>(table.fieldCount);
    for (std::size_t i = 0; i < count && i < written_decimals.size(); ++i) {
        if (written_decimals[i] > columns_[i].decimals) columns_[i].decimals = written_decimals[i];
    }
    notes.no_size_holds.assign(count, std::string());
    for (std::size_t i = 0; i < count; ++i) {
        if (chosen_[i])
            notes.no_size_holds[i] = SetFigures(columns_[i], fields_[i], table, static_cast<int>(i));
    }
}

void ApplyNumberLayouts(const std::vector<FieldSpec>& fields,
                        const std::vector<std::size_t>& written_decimals, dbfmt::WideTable& table,
                        TableNotes& notes) {
    NumberLayouts layouts(fields);
    layouts.Observe(table);
    layouts.Apply(written_decimals, table, notes);
}

}  // namespace dbfmt_cli
