// Rows of the dialects that the eight-byte scan of csv_reader.cpp leaves
// alone: cells between runs of spaces and tabs (--delimiter whitespace,
// as R's write.table, numpy's savetxt and aligned text write them), and
// comments (--comment), read byte by byte.  Quoted cells read as in any
// dialect; a comment byte inside quotes is text.
#include "input/csv/csv_reader.h"

namespace dbfmt_cli {

void CsvReader::SkipBlanks() {
    while (position_ < text_.size() && IsBlank(text_[position_])) ++position_;
}

// From a comment byte to the line end, which stays to be read.
void CsvReader::SkipComment() {
    while (position_ < text_.size() && text_[position_] != '\n' && text_[position_] != '\r') ++position_;
}

// Passes over the lines that hold no row: empty ones, blanks alone
// between runs of blanks, and comments (after blanks, which a row of one
// blank cell would be no better for).  False at the end of the text.
bool CsvReader::PassOverLineStart() {
    for (;;) {
        while (AtLineEnd()) SkipLineEnd();
        const std::size_t start = position_;
        SkipBlanks();
        if (comment_ != 0) {
            std::size_t at = position_;
            while (at < text_.size() && (text_[at] == ' ' || text_[at] == '\t')) ++at;
            if (at < text_.size() && text_[at] == comment_) {
                position_ = at;
                SkipComment();
                continue;
            }
        }
        if (position_ >= text_.size()) return false;
        if (AtLineEnd()) continue;
        if (!whitespace_) position_ = start;
        return true;
    }
}

// A plain cell runs to the delimiter (a blank, between runs of blanks),
// a line end or a comment byte.
std::string_view CsvReader::ReadOtherPlainCell() {
    const std::size_t start = position_;
    while (position_ < text_.size()) {
        const char c = text_[position_];
        if (c == '\n' || c == '\r' || (comment_ != 0 && c == comment_)) break;
        if (whitespace_ ? IsBlank(c) : c == delimiter_) break;
        ++position_;
    }
    return text_.substr(start, position_ - start);
}

// After a cell: true where another cell follows on the line; else the
// row's line end (and a comment before it) is passed over.
bool CsvReader::EndOtherCell(Row& row) {
    if (whitespace_) SkipBlanks();
    if (position_ >= text_.size()) return false;
    if (comment_ != 0 && text_[position_] == comment_) SkipComment();
    if (position_ >= text_.size()) return false;
    if (AtLineEnd()) {
        SkipLineEnd();
        return false;
    }
    if (whitespace_) return true;  // the next cell starts here
    ++position_;                   // the delimiter before the next cell
    if (position_ >= text_.size() || AtLineEnd() || (comment_ != 0 && text_[position_] == comment_)) {
        // A delimiter at the end of a line: the row ends with an empty cell.
        row.AddCell(text_.substr(position_, 0), line_, true);
        if (comment_ != 0 && position_ < text_.size() && text_[position_] == comment_) SkipComment();
        if (position_ < text_.size()) SkipLineEnd();
        return false;
    }
    return true;
}

CsvReader::Status CsvReader::NextOtherRow(Row& row) {
    if (!PassOverLineStart()) return Status::kEnd;
    row.Start(line_);
    for (;;) {
        const long cell_line = line_;
        if (text_[position_] == '"') {
            if (!ReadQuotedCell(row, cell_line)) return Status::kError;
            if (line_ != cell_line) row.has_line_break = true;
        } else {
            row.AddCell(ReadOtherPlainCell(), cell_line, true);
        }
        if (!EndOtherCell(row)) break;
    }
    row.Finish();
    return Status::kRow;
}

}  // namespace dbfmt_cli
