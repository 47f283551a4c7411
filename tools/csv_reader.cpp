/*
 * Splits text held in memory into rows of cells, one row per call, keeping the position and line
 * number between calls. Next passes over empty lines, then for each cell has the row open it, lets
 * the quoted or the plain routine append its bytes to the row's buffer, and has the row close it.
 * After kError the row's last cell was never closed, so only the reader's error is of use.
 */
#include "csv_reader.h"

namespace dbfmt_cli {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::vector<std::string> CsvRow::Cells() const {
    std::vector<std::string> cells;
    for (std::size_t i = 0; i < size(); ++i) cells.emplace_back(cell(i));
    return cells;
}

void CsvRow::Clear() {
    text_.clear();
    cells_.clear();
}

// Stores an offset, not a pointer, since text_ may move as it grows. Each Begin needs its End: the
// row ab,c becomes the bytes ab NUL c NUL, with cells at 0 (length 2) and 3 (length 1).
void CsvRow::Begin(long cell_line) { cells_.push_back({text_.size(), 0, cell_line}); }

void CsvRow::End() {
    cells_.back().length = text_.size() - cells_.back().start;
    text_.push_back('\0');
}

CsvReader::CsvReader(std::string_view text) : text_(text) {
    if (text_.substr(0, kByteOrderMark.size()) == kByteOrderMark) position_ = kByteOrderMark.size();
}

bool CsvReader::AtLineEnd() const {
    return position_ < text_.size() && (text_[position_] == '\n' || text_[position_] == '\r');
}

// A line ends with LF, CR LF, or a CR alone (old Macintosh files).
void CsvReader::SkipLineEnd() {
    if (text_[position_] == '\r' && position_ + 1 < text_.size() && text_[position_ + 1] == '\n') {
        ++position_;
    }
    ++position_;
    ++line_;
}

CsvReader::Status CsvReader::Next(CsvRow& row) {
    while (AtLineEnd()) SkipLineEnd();
    if (position_ >= text_.size()) return Status::kEnd;

    row.Clear();
    row.line = line_;
    row.has_line_break = false;
    for (;;) {
        row.Begin(line_);
        if (text_[position_] == '"') {
            const long before = line_;
            // Begin has already added this cell, so size() is its column number counted from 1.
            if (!ReadQuotedCell(row.text_, row.size())) return Status::kError;
            if (line_ != before) row.has_line_break = true;
        } else {
            ReadPlainCell(row.text_);
        }
        row.End();
        if (position_ >= text_.size()) return Status::kRow;
        if (AtLineEnd()) {
            SkipLineEnd();
            return Status::kRow;
        }
        ++position_;  // the comma before the next cell
        if (position_ >= text_.size() || AtLineEnd()) {
            // A comma at the end of a line: the row ends with an empty cell.
            row.Begin(line_);
            row.End();
            if (position_ < text_.size()) SkipLineEnd();
            return Status::kRow;
        }
    }
}

// A cell that does not start with a quote runs to the next comma or line
// end; a quote inside it is an ordinary character.
void CsvReader::ReadPlainCell(std::string& out) {
    const std::size_t start = position_;
    const char* data = text_.data();
    const std::size_t size = text_.size();
    std::size_t at = position_;
    while (at < size && data[at] != ',' && data[at] != '\n' && data[at] != '\r') ++at;
    position_ = at;
    out.append(data + start, at - start);
}

bool CsvReader::ReadQuotedCell(std::string& out, std::size_t column) {
    const long opening_line = line_;
    ++position_;
    for (;;) {
        if (position_ >= text_.size()) {
            error_ = {opening_line, column, "the quoted value that starts here has no closing quote"};
            return false;
        }
        const char c = text_[position_];
        if (c == '"') {
            if (position_ + 1 < text_.size() && text_[position_ + 1] == '"') {
                out.push_back('"');
                position_ += 2;
                continue;
            }
            ++position_;
            break;
        }
        // A CR before an LF is not counted, because the LF is on the next turn: CR LF inside
        // quotes counts as one line, though both bytes stay in the cell.
        if (c == '\n' || (c == '\r' && !(position_ + 1 < text_.size() && text_[position_ + 1] == '\n'))) {
            ++line_;
        }
        out.push_back(c);
        ++position_;
    }
    // Next steps over the character after a cell as the comma, so anything else has to be refused
    // here: "ab"c fails at the c.
    if (position_ < text_.size() && text_[position_] != ',' && !AtLineEnd()) {
        error_ = {line_, column,
                  "unexpected text after the closing quote (inside quotes, write a quote as \"\")"};
        return false;
    }
    return true;
}

}  // namespace dbfmt_cli
