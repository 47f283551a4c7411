// Where a CSV input is refused before its table is read (bytes that are no
// UTF-8, a title where the header should be), the refusal names the one
// option that gets past it; the input may need more: its code page, its
// delimiter, the lines above its header, decimal commas.  Judged from its
// first lines, they are named all at once, in one line to copy.
#ifndef DBFMT_COMMAND_LAYOUT_INPUT_ADVICE_H
#define DBFMT_COMMAND_LAYOUT_INPUT_ADVICE_H

#include <string>
#include <vector>

#include "common/fields.h"
#include "common/input_text.h"
#include "common/options.h"
#include "common/problems.h"
#include "common/table_notes.h"

namespace dbfmt_cli {

// The options not given that the input needs, as one would type them
// ("--input-encoding cp1252 --delimiter ';' --skip-lines 1
// --decimal-comma"); empty when its first lines need none, or cannot be
// read with any.  decoded_already: the input is in UTF-8 (decoded with
// --input-encoding); else it was found to be no UTF-8, and the code pages
// of spreadsheets are tried.
std::string NeededInputOptions(const InputText& input, bool decoded_already,
                               const ConversionOptions& options);

// Adds the line that names them to problems, where they are two or more
// but the delimiter (one is named by the refusal itself, and a delimiter
// judged is read without its option).
void AdviseInputOptions(const InputText& input, bool decoded_already, const ConversionOptions& options,
                        Problems& problems);

// After --infer without --decimal-comma: a warning naming --decimal-comma
// for each field given its type by inference (inferred, by field) that
// became text where its first values are numbers with a decimal comma.
void WarnDecimalCommaTexts(const InputText& input, const ConversionOptions& options, const Header& header,
                           const std::vector<bool>& inferred, TableNotes& notes);

}  // namespace dbfmt_cli

#endif
