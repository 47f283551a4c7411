// A dBASE table as the command's input: its layout read and checked, its
// faults warned of, and the code page of its texts and names chosen.  The
// records then come as rows through DbaseRows (dbase_rows.h).
#ifndef DBFMT_COMMAND_INPUT_DBASE_DBASE_INPUT_H
#define DBFMT_COMMAND_INPUT_DBASE_DBASE_INPUT_H

#include <string>

#include "common/input_text.h"
#include "common/problems.h"
#include "common/table_notes.h"
#include "encodings/code_pages.h"
#include "input/dbase/dbase_reader.h"

namespace dbfmt_cli {

struct DbaseInput {
    DbaseLayout layout;
    // The code page of the texts and names: --input-encoding, else byte
    // 29, else the .cpg file; null when none is known.
    const CodePage* page = nullptr;
    // Where the page comes from, for messages: "byte 29 (0x02)",
    // "old.cpg", "--input-encoding"; without a page, what the table says
    // of one ("byte 29 is 0x00, and there is no old.cpg").
    std::string page_from;
};

// The code page a dBASE table names for its texts and names: that of its
// byte 29, else that of its .cpg file (cpg: the file found beside the
// table, its text with the blanks around it left out).
struct DeclaredCodePage {
    const CodePage* page = nullptr;  // byte_page, else file_page
    std::string from;                // "byte 29 (0x02)" or "old.cpg"
    std::string absent;              // without a page, what was found instead
    const CodePage* byte_page = nullptr;
    std::string byte_from;
    const CodePage* file_page = nullptr;
    std::string file_from;
};
DeclaredCodePage DbaseDeclaredPage(unsigned char language_driver, const SideFile& cpg);

// Reads the layout of input.text: a header that cannot be a dBASE
// table's is refused with the byte offset that says so, a fault that the
// reader reads past becomes a warning.  Then chooses the code page
// (input_encoding: that of --input-encoding, or null), with a warning
// where --input-encoding, byte 29 and the .cpg file disagree, and sets
// notes.dbase for --plan.
bool OpenDbaseInput(const InputText& input, const CodePage* input_encoding, DbaseInput& dbase,
                    Problems& problems, TableNotes& notes);

// Why a text or name that holds byte (above 0x7F) cannot be read: no
// code page is known, or the byte is no character of it (no UTF-8 under
// UTF-8); each names --input-encoding.
std::string UnreadByteProblem(const DbaseInput& dbase, unsigned char byte);

// A fault of the table that the reader read past, as a warning tells it.
std::string DbaseWarningText(const InputText& input, const DbaseWarning& warning);

}  // namespace dbfmt_cli

#endif
