#include "csv_reader.h"

namespace dbfmt_cli {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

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

    row.cells.clear();
    row.cell_lines.clear();
    row.line = line_;
    for (;;) {
        row.cell_lines.push_back(line_);
        row.cells.emplace_back();
        std::string& cell = row.cells.back();
        if (text_[position_] == '"') {
            if (!ReadQuotedCell(cell, row.cells.size())) return Status::kError;
        } else {
            ReadPlainCell(cell);
        }
        if (position_ >= text_.size()) return Status::kRow;
        if (AtLineEnd()) {
            SkipLineEnd();
            return Status::kRow;
        }
        ++position_;  // the comma before the next cell
        if (position_ >= text_.size() || AtLineEnd()) {
            // A comma at the end of a line: the row ends with an empty cell.
            row.cell_lines.push_back(line_);
            row.cells.emplace_back();
            if (position_ < text_.size()) SkipLineEnd();
            return Status::kRow;
        }
    }
}

// A cell that does not start with a quote runs to the next comma or line
// end; a quote inside it is an ordinary character.
void CsvReader::ReadPlainCell(std::string& cell) {
    const std::size_t start = position_;
    while (position_ < text_.size() && text_[position_] != ',' && !AtLineEnd()) ++position_;
    cell.assign(text_.substr(start, position_ - start));
}

bool CsvReader::ReadQuotedCell(std::string& cell, std::size_t column) {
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
                cell.push_back('"');
                position_ += 2;
                continue;
            }
            ++position_;
            break;
        }
        if (c == '\n' || (c == '\r' && !(position_ + 1 < text_.size() && text_[position_ + 1] == '\n'))) {
            ++line_;
        }
        cell.push_back(c);
        ++position_;
    }
    if (position_ < text_.size() && text_[position_] != ',' && !AtLineEnd()) {
        error_ = {line_, column,
                  "unexpected text after the closing quote (inside quotes, write a quote as \"\")"};
        return false;
    }
    return true;
}

}  // namespace dbfmt_cli
