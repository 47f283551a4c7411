// The note for a dBASE file written in UTF-8 without --encoding, whose
// names or texts hold characters beyond ASCII.
#ifndef DBFMT_COMMAND_OUTPUT_CODE_PAGE_NOTE_H
#define DBFMT_COMMAND_OUTPUT_CODE_PAGE_NOTE_H

#include "common/options.h"
#include "common/table_notes.h"

namespace dbfmt_cli {

// Adds to notes.notes, for such a file, one line on which readers read it
// and the --encoding whose code page holds all its characters: the
// input's own page where it does, else the first Windows page that does.
// A note, not a warning: the file is as asked, and --strict passes it.
void NoteUtf8Dbase(const ConversionOptions& options, TableNotes& notes);

}  // namespace dbfmt_cli

#endif
