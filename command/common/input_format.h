// What an input's kind (CSV text, a dBASE table) supplies to the one list
// of steps that converts every input (conversion.cpp): its text made
// readable, its header, the checks of its fields that only it knows, and
// its rows, as often as a step reads them.  Each kind implements it once
// (layout/csv_format.cpp, layout/dbase_format.cpp).
#ifndef DBFMT_COMMAND_COMMON_INPUT_FORMAT_H
#define DBFMT_COMMAND_COMMON_INPUT_FORMAT_H

#include <memory>
#include <vector>

#include "common/fields.h"
#include "common/input_text.h"
#include "common/options.h"
#include "common/problems.h"
#include "common/row_source.h"
#include "common/table_notes.h"

namespace dbfmt_cli {

// Called in this order: Open, ReadHeader, CheckFields, then (once the
// layout stage settled the fields) WarnAfterTyping, and Rows at any time
// after ReadHeader.  Each of Open, ReadHeader and CheckFields returns false
// when it added a problem.  The object lives as long as the rows it gave.
class InputFormat {
public:
    virtual ~InputFormat() = default;
    // Makes the input's text readable (decoded, its delimiter judged; a
    // table's descriptors read).  options: what the later steps take, with
    // what Open judged for the options not given (the delimiter).
    virtual bool Open(InputText& input, ConversionOptions& options, Problems& problems,
                      TableNotes& notes) = 0;
    virtual bool ReadHeader(InputText& input, const ConversionOptions& options, Header& header,
                            Problems& problems, TableNotes& notes) = 0;
    // After the fields are chosen: a chosen field this input cannot give.
    virtual bool CheckFields(const InputText& input, const Header& header, Problems& problems) {
        (void)input, (void)header, (void)problems;
        return true;
    }
    // After the untyped fields got their types (inferred: by field, whether
    // it was untyped): what the values tell of the types taken.
    virtual void WarnAfterTyping(const InputText& input, const ConversionOptions& options,
                                 const Header& header, const std::vector<bool>& inferred, TableNotes& notes) {
        (void)input, (void)options, (void)header, (void)inferred, (void)notes;
    }
    // The rows below the header, from the first, with the cells of the
    // header's fields (others may be empty).
    virtual std::unique_ptr<RowSource> Rows(const InputText& input, const Header& header) const = 0;
    // The rows from place on, the place() of a source that Rows gave over
    // the same text: for a part of the rows read apart from the others.
    // Its memory is not given back behind it (the caller knows when no
    // other part reads it), and it may be read while other such sources
    // read other parts of the text.
    virtual std::unique_ptr<RowSource> RowsFrom(const InputText& input, const Header& header,
                                                RowPlace place) const = 0;
    // Whether its rows may end cells in place (common/row_source.h): such
    // rows read from a place are read as well from a text of the bytes
    // from there on alone, from {0, the place's line}.
    virtual bool EndsCellsInPlace() const = 0;
};

}  // namespace dbfmt_cli

#endif
