// The records of a dBASE input as rows of text cells in UTF-8
// (common/row_source.h), for the rows stage to convert as any rows.
// Deleted records are passed over and counted.  A row's line is its
// record's number, counted from 1 among all records, deleted ones
// included, as dBASE programs count them.  A cell is a view into the
// table, the memo file, the record's buffer or a buffer of its own (a text
// decoded to UTF-8): no cell may be ended in place, since the byte after
// it is the next field's.  The memo file is read where the records point
// (dbase_memo.h).
#ifndef DBFMT_COMMAND_INPUT_DBASE_DBASE_ROWS_H
#define DBFMT_COMMAND_INPUT_DBASE_DBASE_ROWS_H

#include <memory>
#include <string>
#include <vector>

#include "common/input_text.h"
#include "common/row_source.h"
#include "encodings/text_decoding.h"
#include "input/dbase/dbase_input.h"

namespace dbfmt_cli {

class DbaseRows : public RowSource {
public:
    // read: per field of the layout, whether its values are read (the
    // others give empty cells, and a memo field left out needs no memo
    // file).  input and dbase must outlive the rows.
    DbaseRows(const InputText& input, const DbaseInput& dbase, const std::vector<bool>& read);
    // The same, from the place() of another such source: the record numbered from.line on.
    DbaseRows(const InputText& input, const DbaseInput& dbase, const std::vector<bool>& read, RowPlace from);

    // The next record that is not deleted.  kError on a memo that cannot
    // be read, a text in no known code page or a date and time that is
    // none: error() tells it, with the record and field.
    Status Next(Row& row) override;

    const RowError& error() const override { return error_; }
    // Bytes of the table read so far, for progress reports.
    std::size_t offset() const override { return offset_; }
    RowPlace place() const override;
    // The deleted records passed over, counted in notes.dbase, and the
    // reader's warnings (a record's odd flag byte).
    void AddEndNotes(TableNotes& notes) const override;

private:
    bool ReadCell(std::size_t i, std::string_view text, std::string_view& cell, bool& line_break);
    bool Refuse(std::size_t i, std::string message);

    const InputText& input_;
    const DbaseInput& dbase_;
    std::unique_ptr<DbaseMemoBytes> memo_bytes_;  // before the reader, which reads through it
    DbaseReader reader_;
    std::unique_ptr<TextDecoder> decoder_;  // null without a code page
    DbaseRecord record_;
    std::vector<std::string> decoded_;  // per field: its text in UTF-8 where the bytes were not
    std::size_t offset_ = 0;
    RowError error_;
};

}  // namespace dbfmt_cli

#endif
