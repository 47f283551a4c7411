// The header of a dBASE input (dbase_layout.cpp), for its InputFormat.
#ifndef DBFMT_COMMAND_LAYOUT_DBASE_LAYOUT_H
#define DBFMT_COMMAND_LAYOUT_DBASE_LAYOUT_H

#include "common/fields.h"
#include "common/input_text.h"
#include "common/problems.h"
#include "common/table_notes.h"
#include "input/dbase/dbase_input.h"

namespace dbfmt_cli {

// A dBASE input's header: a field of each descriptor, its name decoded to
// UTF-8, its type and the layout a dBASE output keeps; a name in no known
// code page is refused.
bool ReadDbaseHeader(const InputText& input, const DbaseInput& dbase, Header& header, Problems& problems,
                     TableNotes& notes);
// After ChooseFields: a chosen field of a type whose values are not read
// is refused naming --exclude, and so is a memo field without its memo file.
bool CheckDbaseFields(const InputText& input, const DbaseInput& dbase, const Header& header,
                      Problems& problems);

}  // namespace dbfmt_cli

#endif
