// Field names and type letters as the user writes them: "QTY:N" in the
// header row or in --schema, and --schema values as the plan and the
// messages write them.
#ifndef DBFMT_COMMAND_LAYOUT_TYPES_FIELD_TYPES_H
#define DBFMT_COMMAND_LAYOUT_TYPES_FIELD_TYPES_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/fields.h"

namespace dbfmt_cli {

// The widest text pin: a text field's width in the text files, the most
// a column figure says.  Past 254 the dBASE field keeps the first 254
// bytes, as it does of a text field's longer values when unpinned; at
// 65535 no value is cut, as a column figure that says 65535 stands for
// every longer length too.
constexpr unsigned kTextWidthMax = UINT16_MAX;

// size is "(W)" or "(W,D)" after the type letter; sets field's layout,
// pinned.  False with error in words where the size is none the type takes.
bool ParsePinnedSize(std::string_view size, FieldSpec& field, std::string& error);
// "C(40)", "N(12,2)", "D": the type and its layout as --schema takes them.
std::string LayoutText(const FieldSpec& field);

// Splits the header cell "NAME:X" into name and type, without the spaces
// around either; the type letter may be written in either case.  A cell
// without a ":X" ending gives the whole cell as name and type 0.  A ":X"
// ending whose letter names no type is an error, reported in words; field
// then holds the whole cell as its name and type 0, for callers that take
// the cell so.
bool SplitTypedName(std::string_view cell, FieldSpec& field, std::string& error);

// Parses --schema text: NAME:X items separated by commas, each with a
// pinned size where it ends with one (NAME:C(40), AMOUNT:N(12,2)).  The
// type is the letter after the item's last colon; a name may be written
// in double quotes, a quote in it doubled ("a,b":N, "say ""hi""":C),
// which keeps commas and the blanks at its ends.  A name given twice is
// an error.
bool ParseSchema(std::string_view text, std::vector<FieldSpec>& fields, std::string& error);

// The name as --schema takes it back: in double quotes where it holds a
// comma, a colon or a double quote, or starts or ends with a blank.
std::string SchemaName(const std::string& name);
// "NAME:X", with the size of a pinned field: one item of a --schema value.
std::string SchemaItem(const FieldSpec& field);
// The --schema value that gives back the fields' types and pinned sizes.
std::string SchemaText(const std::vector<FieldSpec>& fields);
// "--schema 'Price (EUR):C'": the option that types the field, for a
// message to name, quoted for the shell where it needs it.
std::string SchemaOption(const std::string& name, char type);

}  // namespace dbfmt_cli

#endif
