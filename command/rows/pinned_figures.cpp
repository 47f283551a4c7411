// The pinned layouts set as the table's figures, and the stored numbers
// longer than their pins, gathered record by record (pinned_values.h).
#include <algorithm>
#include <cstring>

#include "rows/pinned_values.h"
#include "values/stored_number.h"

namespace dbfmt_cli {

namespace {

// Whether a pinned number field may store a text longer than its pin,
// which the writers would read cut: the table's own width (the longest
// stored text, or dBASE text at the table's decimals, which the pin
// holds) passes the pin.  Past it by one is the point the table stores
// after a whole number, which the writers drop, unless the pin is wide
// enough for numbers from 1e15, stored in exponent form.  A pin with room
// for one character or none before the point holds numbers below 1
// without their 0 (".5000" in N(5,4)), which the text files keep.
bool MayStoreLongerTexts(const FieldSpec& field, std::size_t own_width) {
    constexpr unsigned kExponentFormDigits = 16;  // from 1e15 on
    if (!field.pinned || (field.type != 'N' && field.type != 'F')) return false;
    if (field.decimals > 0 && field.width <= field.decimals + 2) return true;
    if (own_width <= field.width) return false;
    return field.decimals > 0 || own_width > field.width + 1 || field.width >= kExponentFormDigits;
}

}  // namespace

PinnedFigures::PinnedFigures(const std::vector<FieldSpec>& fields)
    : fields_(fields), longest_shown_(fields.size(), 0) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const FieldSpec& field = fields[i];
        // Only these may store longer texts, whatever their widths turn out.
        candidate_.push_back(field.pinned && (field.type == 'N' || field.type == 'F'));
        if (candidate_[i]) last_ = i + 1;
    }
}

// A stored text longer than its pin in the text files (padded to the
// pinned decimals): they take it whole; the dBASE file takes the point
// form of one in exponent form at the pinned decimals, which fits.
void PinnedFigures::NoteText(std::uint32_t record, std::size_t index, std::string_view text) {
    const FieldSpec& field = fields_[index];
    const std::size_t shown =
        std::max(text.size(), DbaseWrittenLength(DescribeStoredNumber(text), text.size(), field.decimals));
    if (shown > longest_shown_[index]) longest_shown_[index] = shown;
    if (text.size() <= field.width || std::memchr(text.data(), 'e', text.size()) == nullptr) return;
    RoundedDecimal rounded;
    if (RoundDecimal(text, '.', field.decimals, field.width, rounded) && rounded.text.size() <= field.width)
        forms_.push_back({record, static_cast<std::uint16_t>(index), rounded.text});
}

void PinnedFigures::Observe(const dbfmt::WideTable& table, std::uint32_t first_record) {
    if (last_ == 0) return;
    std::uint32_t record = first_record;
    for (const RecordNode* node = table.firstRecord; node != nullptr; node = node->next, ++record) {
        const char* at = node->text;
        for (std::size_t i = 0; i < last_ && *at != '\0'; ++i) {
            const std::size_t length = std::strcspn(at, "\n");
            if (candidate_[i] && length != 0) NoteText(record, i, {at, length});
            at += length + (at[length] == '\n' ? 1 : 0);
        }
    }
}

// The stored texts count for the fields whose widths say they may be
// longer than the pin; the others' are as the pin holds them.
void PinnedFigures::Apply(dbfmt::WideTable& table, TableNotes& notes) const {
    std::vector<bool> scanned(fields_.size(), false);
    bool scan = false;
    for (std::size_t i = 0; i < fields_.size() && i < table.fieldCount; ++i) {
        const FieldSpec& field = fields_[i];
        if (!field.pinned) continue;
        scanned[i] = MayStoreLongerTexts(field, table.fieldWidths[i]);
        scan = scan || scanned[i];
        table.fieldWidths[i] = static_cast<std::uint16_t>(field.width);
        table.fieldDecimals[i] = static_cast<std::uint16_t>(field.decimals);
    }
    if (!scan) return;
    notes.text_widths.assign(table.fieldWidths, table.fieldWidths + table.fieldCount);
    for (std::size_t i = 0; i < scanned.size() && i < notes.text_widths.size(); ++i) {
        std::uint16_t& width = notes.text_widths[i];
        if (scanned[i] && longest_shown_[i] > width) width = static_cast<std::uint16_t>(longest_shown_[i]);
    }
    for (const NumberForm& form : forms_) {
        if (scanned[form.field]) notes.number_forms.push_back(form);
    }
    bool wider = false;
    for (int i = 0; i < table.fieldCount; ++i) wider = wider || notes.text_widths[i] != table.fieldWidths[i];
    if (!wider) notes.text_widths.clear();
}

}  // namespace dbfmt_cli
