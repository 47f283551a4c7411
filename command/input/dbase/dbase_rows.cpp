#include "input/dbase/dbase_rows.h"

#include <cstring>

namespace dbfmt_cli {

namespace {

// The layout as the reader reads it: a field whose values are not read
// is read as no value at all, so that it costs nothing and a memo field
// left out needs no memo file.
DbaseLayout ReadLayout(const DbaseLayout& layout, const std::vector<bool>& read) {
    DbaseLayout copy = layout;
    for (std::size_t i = 0; i < copy.fields.size(); ++i) {
        if (i >= read.size() || !read[i]) copy.fields[i].form = DbaseValueForm::kNotRead;
    }
    return copy;
}

// The memo file opened beside the table, or (for a caller that holds
// them) its bytes.
std::unique_ptr<DbaseMemoBytes> MemoBytes(const SideFile& memo) {
    if (memo.file != nullptr) return std::unique_ptr<DbaseMemoBytes>(new DbaseMemoOnDisk(*memo.file));
    return std::unique_ptr<DbaseMemoBytes>(new DbaseMemoView(memo.bytes));
}

bool HoldsLineBreak(std::string_view text) {
    return std::memchr(text.data(), '\n', text.size()) != nullptr ||
           std::memchr(text.data(), '\r', text.size()) != nullptr;
}

// Notes a line break in a text cell in line_break; true.
bool NoteLineBreak(DbaseValueForm form, std::string_view cell, bool& line_break) {
    if ((form == DbaseValueForm::kText || form == DbaseValueForm::kMemo) && HoldsLineBreak(cell))
        line_break = true;
    return true;
}

}  // namespace

DbaseRows::DbaseRows(const InputText& input, const DbaseInput& dbase, const std::vector<bool>& read)
    : input_(input),
      dbase_(dbase),
      memo_bytes_(MemoBytes(input.memo_file)),
      reader_(input.text, ReadLayout(dbase.layout, read), memo_bytes_.get()),
      decoded_(dbase.layout.fields.size()) {
    if (dbase.page != nullptr) decoder_.reset(new TextDecoder(*dbase.page));
}

DbaseRows::DbaseRows(const InputText& input, const DbaseInput& dbase, const std::vector<bool>& read,
                     RowPlace from)
    : DbaseRows(input, dbase, read) {
    reader_.StartAt(from.line > 0 ? static_cast<std::size_t>(from.line - 1) : 0);
    offset_ = from.offset;
}

RowPlace DbaseRows::place() const {
    const std::size_t next = reader_.next_index();
    const DbaseLayout& layout = dbase_.layout;
    return {layout.header_length + next * layout.record_length, static_cast<long>(next + 1)};
}

bool DbaseRows::Refuse(std::size_t i, std::string message) {
    error_ = {static_cast<long>(record_.index + 1), i + 1, std::move(message), true};
    return false;
}

// The cell of field i whose stored text is text: in UTF-8, and a line
// break in a text noted in line_break.
bool DbaseRows::ReadCell(std::size_t i, std::string_view text, std::string_view& cell, bool& line_break) {
    const DbaseValueForm form = dbase_.layout.fields[i].form;
    cell = text;
    switch (form) {
        case DbaseValueForm::kInteger:
        case DbaseValueForm::kCurrency:
        case DbaseValueForm::kDouble:
            return true;  // texts the reader made, in ASCII
        case DbaseValueForm::kDateTime:
            // The reader gives such a value as its two numbers.
            if (text.compare(0, 11, "julian day ") == 0)
                return Refuse(i, "the date and time stored (" + std::string(text) +
                                     ") is no time of day of the years 1 to 9999; leave the field out with "
                                     "--exclude");
            return true;
        default:
            break;
    }
    if (decoder_ == nullptr) {
        // A table whose records hold ASCII alone gives cells of it.
        if (input_.ascii) return NoteLineBreak(form, cell, line_break);
        const std::size_t high = FirstHighByte(text);
        if (high < text.size())
            return Refuse(i, UnreadByteProblem(dbase_, static_cast<unsigned char>(text[high])));
    } else {
        std::size_t bad = 0;
        if (!decoder_->Decode(text, decoded_[i], cell, bad))
            return Refuse(i, UnreadByteProblem(dbase_, static_cast<unsigned char>(text[bad])));
    }
    return NoteLineBreak(form, cell, line_break);
}

DbaseRows::Status DbaseRows::Next(Row& row) {
    DbaseError error;
    const DbaseReader::Status status = reader_.Next(record_, error);
    offset_ = record_.offset;
    if (status == DbaseReader::Status::kEnd) return Status::kEnd;
    const long number = static_cast<long>(record_.index + 1);
    if (status == DbaseReader::Status::kError) {
        // "field NOTE of record 3: the memo ...": the place is named as
        // the rows stage names it, the byte where the memo file says so.
        std::size_t column = 0;
        std::string message = error.message;
        if (error.field != DbaseError::kNoField) {
            column = error.field + 1;
            const std::string prefix = "field " + DbaseShownBytes(dbase_.layout.fields[error.field].name) +
                                       " of record " + std::to_string(number) + ": ";
            if (message.compare(0, prefix.size(), prefix) == 0) message.erase(0, prefix.size());
        }
        const std::string file = error.in_memo_file ? input_.memo_file.path : input_.name;
        error_ = {number, column, message + " (byte " + std::to_string(error.offset) + " of " + file + ")",
                  true};
        return Status::kError;
    }
    row.Start(number);
    bool line_break = false;
    for (std::size_t i = 0; i < record_.size(); ++i) {
        const DbaseCell& cell = record_.cell(i);
        std::string_view text;
        if (cell.state == DbaseCellState::kValue && !ReadCell(i, cell.text, text, line_break))
            return Status::kError;
        row.AddCell(text, number, false);
    }
    row.has_line_break = line_break;
    return Status::kRow;
}

void DbaseRows::AddEndNotes(TableNotes& notes) const {
    notes.dbase.deleted = reader_.deleted_count();
    for (const DbaseWarning& warning : reader_.warnings()) notes.Warn(DbaseWarningText(input_, warning));
}

}  // namespace dbfmt_cli
