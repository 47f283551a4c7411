// What the outputs need besides the table, from the options and what the
// conversion learnt: the run's writes and its plan's checks take it, and
// so does a test that writes a run's files as the command does.
#ifndef DBFMT_COMMAND_OUTPUT_SETTINGS_H
#define DBFMT_COMMAND_OUTPUT_SETTINGS_H

#include "command_line.h"
#include "common/table_notes.h"
#include "output/output_files.h"

namespace dbfmt_cli {

// Takes the notes' text cuts and number forms.
OutputSettings SettingsOf(const Options& options, TableNotes& notes);

}  // namespace dbfmt_cli

#endif
