#include "input/csv/csv_reader.h"

#include <cstdint>
#include <cstring>

namespace dbfmt_cli {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// How a row is split, chosen once per row: the comma as a constant (the
// common case), another delimiter below '-' (the tab), or one above it;
// runs of blanks or comments byte by byte.
enum SplitKind { kComma, kBelowDash, kAboveDash, kOther };

// A byte that ends a plain cell: the delimiter or a line end.  With a
// comma or a tab all three are below '-', so that most bytes of a cell
// take one comparison.
template <int kKind>
bool EndsPlainCell(char c, char delimiter) {
    if (kKind == kComma) return static_cast<unsigned char>(c) <= ',' && (c == ',' || c == '\n' || c == '\r');
    if (kKind == kBelowDash)
        return static_cast<unsigned char>(c) <= ',' && (c == delimiter || c == '\n' || c == '\r');
    return c == delimiter || (static_cast<unsigned char>(c) <= '\r' && (c == '\n' || c == '\r'));
}

#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#    define DBFMT_CSV_WORD_SCAN 1
// The bytes of word below '-', as their high bits (the commas and line
// ends among them): the classic test (x - n..) & ~x & 0x80.. of bytes below
// n.  The lowest bit it sets is always such a byte; a bit above it may not
// be, after a borrow.
std::uint64_t BytesBelowDash(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHighs = 0x8080808080808080u;
    return (word - kOnes * '-') & ~word & kHighs;
}
// The same test for the bytes equal to delimiter (those that are 0 after
// the exclusive or) and the bytes below CR, for another delimiter.
std::uint64_t DelimitersAndControls(std::uint64_t word, char delimiter) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHighs = 0x8080808080808080u;
    const std::uint64_t equal = word ^ (kOnes * static_cast<unsigned char>(delimiter));
    return ((equal - kOnes) & ~equal & kHighs) | ((word - kOnes * ('\r' + 1)) & ~word & kHighs);
}
#endif

}  // namespace

CsvReader::CsvReader(std::string_view text, const CsvDialect& dialect)
    : text_(text),
      delimiter_(dialect.delimiter),
      whitespace_(dialect.delimiter == kWhitespaceDelimiter),
      comment_(dialect.comment),
      split_kind_(whitespace_ || comment_ != 0                           ? kOther
                  : dialect.delimiter == ','                             ? kComma
                  : static_cast<unsigned char>(dialect.delimiter) <= ',' ? kBelowDash
                                                                         : kAboveDash) {
    if (text_.substr(0, kByteOrderMark.size()) == kByteOrderMark) position_ = kByteOrderMark.size();
    SkipLines(dialect.skip_lines);
}

CsvReader::CsvReader(std::string_view text, const CsvDialect& dialect, RowPlace from)
    : CsvReader(std::string_view(), dialect) {
    text_ = text;
    position_ = from.offset;
    line_ = from.line;
}

// Skipped lines are lines of the file, not rows: a quote in a title line
// opens nothing.
void CsvReader::SkipLines(long count) {
    while (count > 0 && position_ < text_.size()) {
        const char c = text_[position_];
        if (c == '\n' || c == '\r') {
            SkipLineEnd();
            --count;
        } else {
            ++position_;
        }
    }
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

// A cell that does not start with a quote runs to the next delimiter or
// line end; a quote inside it is an ordinary character.
template <int kKind>
inline std::string_view CsvReader::ReadPlainCell(char delimiter) {
    const char* const begin = text_.data() + position_;
    const char* const end = text_.data() + text_.size();
    const char* at = begin;
#ifdef DBFMT_CSV_WORD_SCAN
    // Eight bytes a step to the first byte that may end the cell (on a
    // little-endian machine the first byte is the lowest); from there, and in
    // the last seven bytes of the text, one by one.
    while (end - at >= 8) {
        std::uint64_t word;
        std::memcpy(&word, at, 8);
        const std::uint64_t low =
            kKind != kAboveDash ? BytesBelowDash(word) : DelimitersAndControls(word, delimiter);
        if (low != 0) {
            at += __builtin_ctzll(low) / 8;
            break;
        }
        at += 8;
    }
#endif
    while (at != end && !EndsPlainCell<kKind>(*at, delimiter)) ++at;
    position_ += static_cast<std::size_t>(at - begin);
    return {begin, static_cast<std::size_t>(at - begin)};
}

CsvReader::Status CsvReader::Next(Row& row) {
    switch (split_kind_) {
        case kComma:
            return NextRow<kComma>(row);
        case kBelowDash:
            return NextRow<kBelowDash>(row);
        case kOther:
            return NextOtherRow(row);
        default:
            return NextRow<kAboveDash>(row);
    }
}

template <int kKind>
CsvReader::Status CsvReader::NextRow(Row& row) {
    const char delimiter = kKind == kComma ? ',' : delimiter_;
    while (AtLineEnd()) SkipLineEnd();
    if (position_ >= text_.size()) return Status::kEnd;

    row.Start(line_);
    for (;;) {
        const long cell_line = line_;
        if (text_[position_] == '"') {
            if (!ReadQuotedCell(row, cell_line)) return Status::kError;
            if (line_ != cell_line) row.has_line_break = true;
        } else {
            row.AddCell(ReadPlainCell<kKind>(delimiter), cell_line, true);
        }
        if (position_ >= text_.size()) break;
        // A cell ends at a delimiter or a line end, and at nothing else.
        if (text_[position_] != delimiter) {
            SkipLineEnd();
            break;
        }
        ++position_;  // the delimiter before the next cell
        if (position_ >= text_.size() || AtLineEnd()) {
            // A delimiter at the end of a line: the row ends with an empty cell.
            row.AddCell(text_.substr(position_, 0), line_, true);
            if (position_ < text_.size()) SkipLineEnd();
            break;
        }
    }
    row.Finish();
    return Status::kRow;
}

// A quoted cell is a view of the text between its quotes, unless it holds
// a doubled quote: from the first one on, its bytes are copied unescaped.
bool CsvReader::ReadQuotedCell(Row& row, long cell_line) {
    const std::size_t column = row.size() + 1;
    const long opening_line = line_;
    ++position_;
    const std::size_t start = position_;
    bool copying = false;
    std::size_t unescaped_start = 0;
    for (;;) {
        if (position_ >= text_.size()) {
            error_ = {opening_line, column, "the quoted value that starts here has no closing quote"};
            return false;
        }
        const char c = text_[position_];
        if (c == '"') {
            if (position_ + 1 < text_.size() && text_[position_ + 1] == '"') {
                if (!copying) {
                    copying = true;
                    unescaped_start = row.owned_bytes().size();
                    row.owned_bytes().append(text_.data() + start, position_ - start);
                }
                row.owned_bytes().push_back('"');
                position_ += 2;
                continue;
            }
            break;
        }
        if (c == '\n' || (c == '\r' && !(position_ + 1 < text_.size() && text_[position_ + 1] == '\n'))) {
            ++line_;
        }
        if (copying) row.owned_bytes().push_back(c);
        ++position_;
    }
    const std::string_view between = text_.substr(start, position_ - start);
    ++position_;  // the closing quote
    if (copying) {
        row.AddOwnedCell(unescaped_start, cell_line);
    } else {
        row.AddCell(between, cell_line, true);
    }
    return CheckAfterClosingQuote(column);
}

bool CsvReader::CheckAfterClosingQuote(std::size_t column) {
    if (position_ < text_.size() && text_[position_] != delimiter_ && !AtLineEnd() &&
        !IsBlank(text_[position_]) && !(comment_ != 0 && text_[position_] == comment_)) {
        error_ = {line_, column,
                  "unexpected text after the closing quote (inside quotes, write a quote as \"\")"};
        return false;
    }
    return true;
}

}  // namespace dbfmt_cli
