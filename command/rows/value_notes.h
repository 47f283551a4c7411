// What the conversion of the values tells without refusing them, one
// warning per field: numbers whose text the files cannot keep (codes with
// leading zeros, integers of more than 15 significant digits), numbers
// whose digits beyond the 15th are lost, characters
// written as the --substitute character, and UTF-8 texts that the dBASE
// file ends before byte 254 to keep whole characters.
#ifndef DBFMT_COMMAND_ROWS_VALUE_NOTES_H
#define DBFMT_COMMAND_ROWS_VALUE_NOTES_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/fields.h"
#include "common/table_notes.h"
#include "dbfmt.h"
#include "encodings/code_pages.h"
#include "table/wide_table.h"

namespace dbfmt_cli {

class ValueNotes {
public:
    // The number text of field i on line lost its form; text is trimmed.
    void NoteLostNumber(std::size_t i, std::string_view text, long line) {
        Note(lost_numbers_[i], line, text);
    }
    // The number text of field i on line has more than 15 significant
    // digits; value is the number read from it.
    void NoteLongNumber(std::size_t i, std::string_view text, double value, long line);
    // The text value of field i on line, when it is longer than 254 bytes
    // and in UTF-8: a cut inside a character is noted for record.
    void NoteLongUtf8Text(std::size_t i, std::string_view text, std::uint32_t record);
    // The same for a text of a double-byte page, which keeps kept bytes of
    // the 254 a dBASE field holds.
    void NoteCut(std::size_t i, std::size_t kept, std::uint32_t record);
    // What field i's texts are converted with, under --substitute.
    Substitution* SubstitutionOf(std::size_t i, char substitute) {
        substitutions_[i].with = substitute;
        return &substitutions_[i];
    }
    // After a value of field i on line was converted: count_before is the
    // substitution's count before it.
    void NoteSubstitutionLine(std::size_t i, std::size_t count_before, long line) {
        if (count_before == 0 && substitutions_[i].count != 0) substitution_lines_[i] = line;
    }

    std::size_t CutsIn(std::size_t i) const { return cut_count_[i]; }
    std::vector<TextCut>& cuts() { return cuts_; }
    // Field i's warnings; page names the code page of --encoding, row_word
    // what the input's rows are called ("line", "record").
    void AddWarnings(std::size_t i, const FieldSpec& field, const CodePage* page, const char* row_word,
                     TableNotes& notes) const;

private:
    struct Seen {
        std::size_t count = 0;
        long first_line = 0;
        std::string first;
    };
    static void Note(Seen& seen, long line, std::string_view first) {
        if (seen.count++ == 0) seen.first_line = line, seen.first.assign(first);
    }

    Seen lost_numbers_[dbfmt::kWideTableMaxFields];
    Seen long_numbers_[dbfmt::kWideTableMaxFields];
    std::string first_long_kept_[dbfmt::kWideTableMaxFields];  // the first long number as the table keeps it
    Substitution substitutions_[dbfmt::kWideTableMaxFields];
    long substitution_lines_[dbfmt::kWideTableMaxFields] = {};
    std::size_t cut_count_[dbfmt::kWideTableMaxFields] = {};
    std::vector<TextCut> cuts_;
};

}  // namespace dbfmt_cli

#endif
