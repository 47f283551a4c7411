// The forms of CSV input that --delimiter, --skip-lines and --comment read,
// and the hints that name them when an input looks written in another form.
#ifndef DBFMT_COMMAND_INPUT_CSV_INPUT_DIALECT_H
#define DBFMT_COMMAND_INPUT_CSV_INPUT_DIALECT_H

#include <cstddef>
#include <string>
#include <string_view>

#include "input/csv/csv_reader.h"

namespace dbfmt_cli {

// ",", ";", "|", "tab" or "\t" (a backslash and a t, or the tab itself),
// or "whitespace" (kWhitespaceDelimiter).
bool ParseDelimiter(std::string_view text, char& delimiter, std::string& error);
// One printable ASCII byte but the quote and the space.
bool ParseComment(std::string_view text, char& comment, std::string& error);
// A count of lines, 0 or more.
bool ParseSkipLines(std::string_view text, long& lines, std::string& error);

// How --delimiter is written for the byte: "';'", "tab", "whitespace".
std::string DelimiterWords(char delimiter);

// For a header of one cell (or, with --no-header, a first row of one):
// the words naming --delimiter when the cell splits on another delimiter;
// else empty.
std::string HeaderDelimiterHint(std::string_view cell, const CsvDialect& dialect);

// For a header of one cell (or, with --no-header, a first row of one)
// that holds runs of two spaces or more twice between its words, as
// aligned columns do, and does not start with #: the words naming
// --delimiter whitespace; else empty.  A fixed-width
// table whose values hold blanks is read so as one field, warned of.
std::string BlankRunsHint(std::string_view cell, const CsvDialect& dialect);

// For an error in the header's line: " (...)" naming the --delimiter of
// another delimiter that the line holds; else empty.
std::string HeaderLineHint(std::string_view line, const CsvDialect& dialect);

// For a row longer than a header of header_cells: " (...)" with what may
// help: --comment '#' where a cell from the header's count on starts with
// # (a comment after the values, as GDAL's tables end their rows).
std::string RowLengthHint(const CsvDialect& dialect, std::size_t header_cells, const Row& row);

}  // namespace dbfmt_cli

#endif
