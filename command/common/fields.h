// Fields as the conversion knows them before they reach the table: a name
// and a type letter, as the user writes them ("QTY:N" in the header row or
// in --schema), with a layout when one is pinned; and the header row that
// holds them.
#ifndef DBFMT_COMMAND_COMMON_FIELDS_H
#define DBFMT_COMMAND_COMMON_FIELDS_H

#include <cstddef>
#include <string>
#include <vector>

namespace dbfmt_cli {

struct FieldSpec {
    std::string name;  // in UTF-8, as every message and the plan give it
    // The name as the files hold it, in the --encoding code page (set once
    // the names are checked); the table and the dBASE names take it.
    std::string encoded_name;
    char type = 0;  // 'C', 'D', 'F', 'L', 'N' or 'T'; 0 while not known
    // A header cell such as "Note:x", whose text after its last colon is
    // a letter that names no type: the whole cell is the name, warned of with a
    // warning unless a --rename or --schema of the field settles it.
    bool whole_cell_name = false;
    // A layout pinned by --schema (NAME:C(40), AMOUNT:N(12,2)): the width
    // and decimals every output uses, whatever the values.
    bool pinned = false;
    unsigned width = 0;
    unsigned decimals = 0;
    // The layout of a dBASE input's own descriptor (not of --schema): its
    // numbers are taken as the input holds them, neither rounded to the
    // decimals nor refused for the width, unless the 15 significant
    // digits the table keeps make one too long for the field.
    bool kept_from_input = false;
    // A text field's least width: a dBASE input's field length, kept
    // without cutting a value that needs more bytes once in UTF-8.
    unsigned least_width = 0;
};

// The letters with their meaning, for messages: "C (text), D (date), ...".
extern const char* const kTypeList;

// The type letter for c in either case, or 0 when c names no type.
char TypeLetter(char c);
// "a number", "a date", ...: what a field of the type holds.
const char* TypeNoun(char type);

// A header above R's row names (and pandas' index): its first cell left
// out (write.table) or empty (write.csv).
enum class RowNames { kNone, kCellLeftOut, kCellEmpty };

// The header row: one field a cell, with the line each cell starts on.
// Once --select or --exclude chose columns, the fields are the chosen
// ones, and columns tells the input column of each.
struct Header {
    std::vector<FieldSpec> fields;
    std::vector<long> cell_lines;
    long line = 0;
    std::vector<std::size_t> columns;      // from 0; empty when every column is a field in its place
    std::vector<bool> renamed;             // per field: its name came from --rename (empty: none did)
    std::string numbers_hint;              // for a header of numbers or data: what it may be instead
    RowNames row_names = RowNames::kNone;  // the first field holds row names, its header cell not a name
    std::size_t input_columns = 0;         // the header's cells
    // Per input column, for messages about a name that an option took
    // away: the header cell's name, and the name after --rename.
    std::vector<std::string> header_names;
    std::vector<std::string> column_names;
    // The input column of field i, counted from 1, for messages.
    std::size_t ColumnNumber(std::size_t i) const { return columns.empty() ? i + 1 : columns[i] + 1; }
    bool Renamed(std::size_t i) const { return i < renamed.size() && renamed[i]; }
};

}  // namespace dbfmt_cli

#endif
