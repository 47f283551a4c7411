// What the conversion learns about the table that the library's table does
// not hold, and that the warnings, the plan and the outputs need.
#ifndef DBFMT_COMMAND_COMMON_TABLE_NOTES_H
#define DBFMT_COMMAND_COMMON_TABLE_NOTES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/problems.h"
#include "encodings/text_forms.h"
#include "encodings/wide_characters.h"

namespace dbfmt_cli {

// A text value whose first 254 bytes end inside a UTF-8 character: the
// dBASE field keeps kept bytes of it, then spaces.
struct TextCut {
    std::uint32_t record;  // 0 for the first record
    std::uint16_t field;
    std::uint16_t kept;
};

// A number of a pinned field that the table stores in a text longer than
// the pin (1.23456789012345e+15 under N(17)): the dBASE writer reads no
// more of it than the width, so the command writes its point form at the
// pinned decimals into the field once the library wrote the file.
struct NumberForm {
    std::uint32_t record;  // 0 for the first record
    std::uint16_t field;
    std::string text;  // no longer than the field
};

// Warnings of one kind about many fields, such as digits lost in each of
// fifty fields, are printed summed up in one line (warning_lines.h); the
// plan still gives each field its own.
struct WarningKind {
    std::string key;         // empty: the warning is printed as it is
    std::string what;        // "have more than 15 significant digits and are kept at 15"
    std::string way_out;     // "give --schema NAME:C to keep a field's text"
    std::size_t values = 0;  // the values of this field the warning counts
    std::string example;     // "field p (line 2: 0.23837975086644292 -> 0.238379750866443)"
};

// A warning, printed as "dbfmt: warning: TEXT", and the field it is
// about, so that the plan shows each field its own warnings.
struct Warning {
    static constexpr std::size_t kWholeTable = static_cast<std::size_t>(-1);
    std::size_t field = kWholeTable;  // the field's index, or kWholeTable
    std::string text;
    std::size_t detail = 0;  // where text goes on after "field NAME", for the plan's column
    WarningKind kind;
};

// What a dBASE input was, for --plan and the closing line.
struct DbaseInputFacts {
    bool read = false;           // the input is a dBASE table
    std::string version;         // "FoxPro 2 with memo (version byte 0xF5)"
    std::string memo_file;       // the memo file read, or empty
    std::string code_page;       // "cp850", or empty when none is known
    std::string code_page_from;  // "byte 29 (0x02)", "old.cpg", "--input-encoding"
    std::size_t deleted = 0;     // deleted records passed over
};

struct TableNotes {
    // How an option was read where it could mean two things: printed, but
    // no warning (--strict takes no notice of it).
    std::vector<std::string> notes;
    std::vector<Warning> warnings;         // what the files cannot hold whole, and how the input was read
    std::vector<std::string> dbase_names;  // each field's descriptor name, with --dbf
    bool names_differ = false;             // some differ from the library's cut at a byte count
    std::vector<long> missing;             // each field's count of missing values
    // The records the rows gave, those of the parts of the table that
    // --plan dropped along the way included.
    std::uint64_t records = 0;
    std::vector<TextCut> text_cuts;  // texts the dBASE file ends at a whole character
    // Pinned layouts: the widths the text files take where a stored
    // number's text is longer than its pin (empty when the text files take
    // the table's own); the numbers the dBASE file gets in point form.
    std::vector<std::uint16_t> text_widths;
    std::vector<NumberForm> number_forms;
    // Per field whose layout the values chose: why no --schema size would
    // give back the numbers as the table holds them (empty where one
    // does), for the plan, whose --schema leaves such a field unsized.
    std::vector<std::string> no_size_holds;
    // With --dbf and no --encoding: what the names and texts are, for the .cpg file.
    TextBytes text_bytes = TextBytes::kAscii;
    // With --dbf and no --encoding: the characters beyond ASCII of those
    // names and texts, for the note that names a code page holding them.
    WideCharacters wide_characters;

    void Warn(std::string text) { warnings.push_back({Warning::kWholeTable, std::move(text), 0, {}}); }
    // "field NAME" + detail, about field (name: as the user wrote it, in UTF-8).
    void WarnAbout(std::size_t field, const std::string& name, const std::string& detail) {
        WarnAbout(field, name, "", detail);
    }
    // "field NAME" + remark + detail, where remark (" (N)", " (column 3)")
    // tells the field apart in the message and the plan's row shows it
    // without: its column holds detail alone.
    void WarnAbout(std::size_t field, const std::string& name, const std::string& remark,
                   const std::string& detail, WarningKind kind = {}) {
        const std::string subject = "field " + Excerpt(name, kShownNameMax) + remark;
        warnings.push_back({field, subject + detail, subject.size(), std::move(kind)});
    }
    DbaseInputFacts dbase;
};

}  // namespace dbfmt_cli

#endif
