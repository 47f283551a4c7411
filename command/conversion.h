// Words used alike across the command's code and messages:
//   Header      the layout stage's result (common/fields.h): the fields
//               with their names, types and pinned layouts, and the input
//               column each comes from.
//   CSV file    an input of CSV text (InputKind::kCsv), never an output.
//   comma-separated file  the output --csv writes (OutputKind::kCommaSeparated,
//               DbFormatter::WriteDelimited); not "CSV file", "CSV text"
//               or "delimited file".
//   column-aligned file  the output --txt writes (OutputKind::kColumnAligned,
//               DbFormatter::WriteColumns; "column-aligned text file" in
//               the manual); not "aligned file", "text file" or "aligned
//               columns".
//   text files  the comma-separated file and the column-aligned file
//               together.
//   "told" is no word of its own; the code says which of three it means:
//     judged/sniffed  found out from the input (JudgeHeader,
//                     SniffDelimiter, LooksLikeUtf16);
//     warned of/noted added to TableNotes: a warning (TableNotes::warnings,
//                     Warn, WarnAbout) is something the files cannot hold
//                     whole or a guess about the input, and --strict
//                     refuses it; a note (TableNotes::notes) says how an
//                     option or the input was read, and --strict lets it be;
//     printed         written to standard error (warnings, notes, the
//                     closing line) or standard output (--plan).
//
// Turns the input into a filled table, stage by stage, each stage in a
// folder of its own and using only those below it:
//   input/     the input's bytes: mapped (or read), judged UTF-16 or not, decoded to UTF-8 and
//              given as rows (common/row_source.h) by the CSV reader and
//              its dialects, or by a dBASE table's records
//   layout/    the header: each kind of input's steps (InputFormat, in
//              common/input_format.h), names, renames, chosen columns,
//              types from the header, --schema, a template (--layout-from)
//              or the values (--all-text: text), pins, the dBASE names
//   rows/      each row's values checked, converted and fitted to their
//              pins (PinnedValues), records added to the table, and
//              what the values tell (value notes)
//   output/    the files written from the filled table, or from its
//              records a part at a time (output/table_parts.h), and put
//              in place
// Beneath them: values/ (what a cell's text means: numbers, dates, times,
// logicals, rounding), common/ (the words every stage shares: options,
// fields, problems, notes), encodings/ (code pages, UTF-8) and system/
// (the operating system).  Nothing here touches a file, so bad input
// leaves no output behind.
#ifndef DBFMT_COMMAND_CONVERSION_H
#define DBFMT_COMMAND_CONVERSION_H

#include <memory>

#include "common/input_text.h"
#include "common/options.h"
#include "common/problems.h"
#include "common/progress.h"
#include "common/table_notes.h"
#include "dbfmt.h"
#include "output/table_parts.h"
#include "table/wide_table.h"

namespace dbfmt_cli {

// The input's text is changed on the way: each text cell is ended in place
// with a NUL over the byte that ended it, so that afterwards the text no
// longer reads as the input did.  A dBASE input (input.kind) is read as
// its descriptors and records say, and is not changed.
BuildResult BuildTable(InputText& input, const ConversionOptions& options, dbfmt::WideTable& table,
                       Problems& problems, TableNotes& notes, Progress& progress);

// The streaming path: a first pass over the rows settles what BuildTable
// settles (the fields, their figures in table, the warnings and notes:
// the same), holding a part of the records at a time; on success, parts
// gives the records again, converted a part at a time from the input's
// text read again (its file mapped again, or a copy of a text held in
// memory), for the files to be written from (the table's last part is of
// no use then).  The input and the format live in parts; table must
// outlive it.
BuildResult BuildInParts(InputText& input, const ConversionOptions& options, dbfmt::WideTable& table,
                         Problems& problems, TableNotes& notes, Progress& progress,
                         std::unique_ptr<TableParts>& parts);

}  // namespace dbfmt_cli

#endif
