// The layout stage: from the header row to the fields the table gets.
// Takes the input's rows (input/) and the options; gives the Header with
// each field's name, type and pinned layout, the dBASE names and the
// warnings about them.  The conversion (conversion.cpp) runs the steps
// declared here in their order, after the input's own header step
// (InputFormat::ReadHeader: ReadHeader for a CSV input), each returning
// false when it added a problem; ReadLayoutTemplate runs apart, once the
// options are read and before the input is.
#ifndef DBFMT_COMMAND_LAYOUT_LAYOUT_H
#define DBFMT_COMMAND_LAYOUT_LAYOUT_H

#include <string>
#include <vector>

#include "common/fields.h"
#include "common/input_format.h"
#include "common/input_text.h"
#include "common/options.h"
#include "common/problems.h"
#include "common/progress.h"
#include "common/row_source.h"
#include "common/table_notes.h"
#include "dbfmt.h"
#include "encodings/code_pages.h"

namespace dbfmt_cli {

// The first row read: the header, or with --no-header the first row of
// data, whose fields are named F1, F2, ...  A header that the lines below
// tell is none (a title, a count line) is refused, and one of numbers or
// one that reads as data gets a warning, each naming the --skip-lines or
// --no-header that helps.  A header one cell short of its rows, or whose
// first cell alone is empty, leaves the first field for R's row names
// (Header::row_names).
bool ReadHeader(RowSource& reader, const InputText& input, const CsvDialect& dialect, Header& header,
                Problems& problems, TableNotes& notes);
bool ApplyRenames(const InputText& input, const ConversionOptions& options, Header& header,
                  Problems& problems);
// After ApplyRenames: the column of R's row names (Header::row_names),
// unless --rename named it, gets the name row_names, warned of with the
// --rename that names it otherwise.
void NameRowNames(Header& header, TableNotes& notes);
bool ChooseFields(const InputText& input, const ConversionOptions& options, Header& header,
                  Problems& problems, TableNotes& notes);
// A --schema name that no chosen field has is refused with its cause:
// a column --select or --exclude left out, a name --rename changed.
bool ApplySchema(const InputText& input, const ConversionOptions& options, Header& header,
                 Problems& problems);
// --layout-from: reads the template's header and descriptors (not its
// records) and sets options.layout_template's fields, each pinned, with
// their names in UTF-8; without --encoding the output takes the code page
// that the template's byte 29 names, and that byte, else the one its .cpg
// file names (options.encoding).  False with error in words, naming the
// template.
bool ReadLayoutTemplate(ConversionOptions& options, std::string& error);
// The header's fields matched to the template's by name, without regard
// to case (after --rename, of the columns --select and --exclude chose),
// and replaced by them, in the template's order; a template field that no
// input field matches, or an input field that matches none or two, is
// refused.
bool ApplyTemplateLayout(const InputText& input, const ConversionOptions& options, Header& header,
                         Problems& problems);
bool CheckNames(const InputText& input, const ConversionOptions& options, Header& header, Problems& problems);
// Types every field still untyped: from its values (the rows of format),
// or C under --all-text; a header cell such as "Note:x", taken whole as a name, is
// warned of with the --schema and --rename that settle it.
void InferTypes(const InputText& input, const ConversionOptions& options, const InputFormat& format,
                Header& header, Progress& progress, TableNotes& notes);
// Sets notes.dbase_names: each field's cut name, with _1, _2, ... in place
// of its last bytes where another field keeps it (in any ASCII case), and one
// warning listing every name cut or made; refuses only two names that
// --rename gave and the dBASE file would hold as one.
bool SettleDbaseNames(const InputText& input, const ConversionOptions& options, const Header& header,
                      Problems& problems, TableNotes& notes);

// A title above the header, as spreadsheets export it: its text in the
// first cell (no typed name), and a delimiter for every other column.
bool IsTitleLine(const Row& row);

// What the rows below the header tell about it (header_hints.cpp); each
// message names the way out.  Empty when the header looks like one.
struct HeaderHint {
    std::string error;    // the header is refused: a title line, or fewer cells than the rows below
    std::string warning;  // the header is taken, but holds numbers alone or reads as data
    std::string numbers;  // a header of numbers or data: warned of with a name it lacks or holds twice
    std::string options;  // with error: the options of its way out ("--skip-lines 2")
    RowNames row_names = RowNames::kNone;
};
HeaderHint JudgeHeader(const InputText& input, const CsvDialect& dialect);

// A name as dBASE readers compare names: its ASCII letters in capitals,
// every other byte as it is.  GDAL's lookup of a field by name and
// Python's dbf module (which refuses a table of two such names) fold
// ASCII alone, so that Stück and STÜCK are two names and NAME and name
// one; dbfread takes names as they are.
std::string DbaseNameKey(std::string name);

// The name a field gets in the dBASE descriptor: the first 10 bytes, or 7
// for a time field followed by TM9, never ending inside a character of
// cut_page (null: cut at the byte).
std::string DbaseName(const std::string& name, char type, const CodePage* cut_page);

}  // namespace dbfmt_cli

#endif
