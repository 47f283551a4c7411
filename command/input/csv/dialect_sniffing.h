// The delimiter of an input given without --delimiter, judged from its
// first lines: where commas split them unevenly or not at all, and another
// delimiter splits the lines into one count of two or more, the input is
// read with that one.  A given --delimiter is never judged.
#ifndef DBFMT_COMMAND_INPUT_CSV_DIALECT_SNIFFING_H
#define DBFMT_COMMAND_INPUT_CSV_DIALECT_SNIFFING_H

#include <string>
#include <string_view>

#include "common/options.h"

namespace dbfmt_cli {

// The delimiter to read text with, where commas do not split the first
// lines evenly: ';', tab or '|' where one of them does (title lines of
// one cell above them aside; the higher count of two), else
// kWhitespaceDelimiter where runs of blanks split every first line below
// the header into one count (and the header into it, or one less for R's
// row names) and the lines look like a table of blanks (a run of two
// blanks or a tab, or quotes, in the header's line, numbers below it, or
// the header and three lines or more alike of three cells or more); else
// the dialect's own.
// dialect: as given, with its skipped lines and comment.
char SniffDelimiter(std::string_view text, const CsvDialect& dialect);

// The note that names a judged delimiter, naming --delimiter.
std::string SniffedDelimiterNote(const std::string& input_name, char delimiter);

}  // namespace dbfmt_cli

#endif
