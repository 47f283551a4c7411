/*
 * Gathers, field by field, what value conversion changes without refusing the value, and later
 * turns it into warnings. The note methods run while rows are converted: each kind keeps a count
 * and the details of its first case, so memory does not grow with repeats, except for the cuts,
 * which are listed one by one. AddWarnings reads those counts afterwards, so it must run once the
 * field's values are all converted. The field index i goes into fixed arrays unchecked and must be
 * below kWideTableMaxFields.
 */
#include "rows/value_notes.h"

#include <cstdio>
#include <cstdlib>

#include "layout/types/field_types.h"

namespace dbfmt_cli {

namespace {

// The number as the table keeps it, at 15 significant digits, as the
// comma-separated file shows it.
std::string KeptNumber(double value) {
    // The longest result, such as -1.23456789012346e-308, takes 22 characters and the ending null,
    // so 32 bytes are enough.
    char kept[32];
    std::snprintf(kept, sizeof kept, "%.15g", value);
    return kept;
}

// Goes through the number so that a text shows what is left of it: "00123" gives 123, and
// "12345678901234567" gives 1.23456789012346e+16.
std::string KeptNumber(const std::string& text) { return KeptNumber(std::strtod(text.c_str(), nullptr)); }

std::string Values(std::size_t count, const char* noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

}  // namespace

void ValueNotes::NoteLongNumber(std::size_t i, std::string_view text, double value, long line) {
    // Must come before Note, which raises the count: after it the count is never 0 and the first
    // kept form would stay empty.
    if (long_numbers_[i].count == 0) first_long_kept_[i] = KeptNumber(value);
    Note(long_numbers_[i], line, text);
}

void ValueNotes::NoteLongUtf8Text(std::size_t i, std::string_view text, std::uint32_t record) {
    // The length of text is not checked here; the caller passes only texts longer than the field
    // holds.
    NoteCut(i, Utf8CutLength(text, static_cast<std::size_t>(DBASE_FIELD_MAX)), record);
}

void ValueNotes::NoteCut(std::size_t i, std::size_t kept, std::uint32_t record) {
    // A cut that fills the field exactly splits no character and needs no note; with 254 bytes of
    // room, 253 is noted and 254 is not.
    if (kept >= static_cast<std::size_t>(DBASE_FIELD_MAX)) return;
    ++cut_count_[i];
    // Entries of all fields share this list in the order of the calls. kept is below the field
    // limit here, so it fits 16 bits.
    cuts_.push_back({record, static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(kept)});
}

// Adds up to three warnings, in a fixed order, and changes no count. Cuts give none here; they are
// read through CutsIn and cuts.
void ValueNotes::AddWarnings(std::size_t i, const FieldSpec& field, const CodePage* page,
                             const char* row_word, TableNotes& notes) const {
    const std::string row = std::string(row_word) + " ";
    const Seen& lost = lost_numbers_[i];
    if (lost.count != 0) {
        // The kept form is worked out again from the stored text, since NoteLostNumber is given no
        // value.
        WarningKind kind{"lost number texts",
                         "cannot keep their text (a number keeps 15 significant digits and no leading zeros)",
                         "give such a field type C, as --schema NAME:C, to keep the texts", lost.count,
                         "field " + field.name + ", " + row + std::to_string(lost.first_line) + ": \"" +
                             Excerpt(lost.first) + "\" -> " + KeptNumber(lost.first)};
        notes.WarnAbout(
            i, field.name, "",
            ": " + Values(lost.count, "number") + " cannot keep " + (lost.count == 1 ? "its" : "their") +
                " text (the first, \"" + Excerpt(lost.first) + "\" on " + row +
                std::to_string(lost.first_line) + ", is written as " + KeptNumber(lost.first) +
                ": a number keeps 15 significant digits and no leading zeros); give the field type "
                "C, as " +
                SchemaOption(field.name, 'C') + ", to keep the texts",
            std::move(kind));
    }
    // Here the kept form was stored with the first case, from the value the caller had read.
    const Seen& long_number = long_numbers_[i];
    if (long_number.count != 0) {
        const bool one = long_number.count == 1;
        WarningKind kind{"digits beyond 15", "have more than 15 significant digits and are kept at 15",
                         "give --schema NAME:C to keep a field's texts", long_number.count,
                         "field " + field.name + ", " + row + std::to_string(long_number.first_line) + ", " +
                             Excerpt(long_number.first) + " -> " + first_long_kept_[i]};
        notes.WarnAbout(i, field.name, " (" + std::string(1, field.type) + ")",
                        ": " + Values(long_number.count, "value") + (one ? " has" : " have") +
                            " more than 15 significant digits and " + (one ? "is" : "are") +
                            " kept at 15 (first: " + row + std::to_string(long_number.first_line) + ", " +
                            Excerpt(long_number.first) + " -> " + first_long_kept_[i] + "); give " +
                            SchemaOption(field.name, 'C') + " to keep " + (one ? "its" : "their") + " text",
                        std::move(kind));
    }
    // The count is of characters, not values, and is raised through the pointer that
    // SubstitutionOf hands out. The line comes from NoteSubstitutionLine, so that must follow each
    // conversion.
    const Substitution& substituted = substitutions_[i];
    // page may be null, and its name is read below, so without a page no warning is given.
    if (substituted.count != 0 && page != nullptr) {
        notes.WarnAbout(i, field.name,
                        ": " + Values(substituted.count, "character") + " that code page " + page->name +
                            " lacks " + (substituted.count == 1 ? "is" : "are") + " written as " +
                            std::string(1, substituted.with) + " (--substitute; the first, " +
                            substituted.first + ", on " + row + std::to_string(substitution_lines_[i]) +
                            "); --encoding utf-8 keeps every character");
    }
}

}  // namespace dbfmt_cli
