#include "input/input_decoding.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "encodings/text_decoding.h"
#include "input/csv/csv_reader.h"

namespace dbfmt_cli {

namespace {

// The bytes a whole-input look takes at a time before it gives their
// memory back.
constexpr std::size_t kScanStep = 8 << 20;
constexpr std::size_t kLongestUtf8 = 4;
// The longest character of any code page (GB18030's four bytes).
constexpr std::size_t kLongestCharacter = 4;

// The line and column of the byte at offset, as messages count them: the
// line of the file, and the cell of the row that holds it (0 above the
// header, in the lines --skip-lines passes over).
void Locate(std::string_view text, std::size_t offset, const CsvDialect& dialect, long& line,
            std::size_t& column) {
    line = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++line;
    }
    column = 0;
    CsvReader reader(text, dialect);
    Row row;
    while (reader.offset() <= offset && reader.Next(row) == RowSource::Status::kRow) {
        if (reader.offset() <= offset) continue;
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (row.cell_endable(i) && row.cell(i).data() <= text.data() + offset) column = i + 1;
        }
        return;
    }
}

void Refuse(const InputText& input, std::size_t offset, const CsvDialect& dialect, const std::string& what,
            Problems& problems) {
    long line = 0;
    std::size_t column = 0;
    Locate(input.text, offset, dialect, line, column);
    problems.Add(Where(input, line, column) + "byte " +
                 HexByte(static_cast<unsigned char>(input.text[offset])) + " " + what);
}

// Every character from the first byte above 0x7F, at first_high, on.
bool CheckUtf8(const InputText& input, std::size_t first_high, const CsvDialect& dialect,
               Problems& problems) {
    const std::size_t bad = FirstBadUtf8In(input.text, first_high);
    if (bad == input.text.size()) return true;
    Refuse(
        input, bad, dialect,
        "is not UTF-8 text; give --input-encoding with the code page the input is written in, such as cp1252",
        problems);
    return false;
}

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

// A one-byte page would make the UTF-8 mark three characters of the first
// name (cp1252's "\u00EF\u00BB\u00BF"): the file says it is UTF-8.
bool StartsWithUtf8Mark(const InputText& input, const CodePage& page, Problems& problems) {
    if (std::string_view(input.text).substr(0, 3) != kUtf8Mark) return false;
    problems.Add(Where(input, 1) +
                 "the input starts with the UTF-8 byte-order mark (bytes EF BB BF), which code page " +
                 page.name + " would read as the characters " + Quoted(DecodeToUtf8(&page, kUtf8Mark)) +
                 "; the input is UTF-8: give --input-encoding utf-8");
    return true;
}

// Where no byte is refused.
constexpr std::size_t kNoByte = static_cast<std::size_t>(-1);

// text decoded a step at a time into a file of no name, mapped as decoded,
// each step's memory given back once decoded.  False with bad_at where a
// byte is no character of the page; false with bad_at kNoByte where no
// such file can be made, filled or mapped (the caller decodes into memory).
bool DecodeToSpool(const InputBytes& text, const TextDecoder& decoder, InputBytes& decoded,
                   std::size_t& bad_at) {
    bad_at = kNoByte;
    const auto spool = std::make_shared<sys::MappableFile>();
    if (spool->CreateUnnamed() != 0) return false;
    std::string buffer;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.size(), at + kScanStep);
        std::string_view piece;
        std::size_t bad = 0;
        std::size_t next = end;
        if (!decoder.Decode(std::string_view(text.data() + at, end - at), buffer, piece, bad)) {
            // A character that the step's end cuts is decoded whole with the
            // next step; the buffer holds the step decoded up to it.
            if (end == text.size() || end - (at + bad) >= kLongestCharacter) {
                bad_at = at + bad;
                return false;
            }
            piece = buffer;
            next = at + bad;
        }
        if (spool->Append(piece.data(), piece.size()) != 0) return false;
        text.ReleaseBefore(next);
        at = next;
    }
    std::unique_ptr<sys::FileMapping> mapping(new sys::FileMapping());
    if (spool->Map(*mapping) != 0) return false;
    decoded.Map(spool, std::move(mapping));
    return true;
}

}  // namespace

std::size_t FirstHighByteIn(const InputBytes& text, std::size_t from) {
    for (std::size_t at = from; at < text.size(); at += kScanStep) {
        const std::size_t step = std::min(kScanStep, text.size() - at);
        const std::size_t high = FirstHighByte(std::string_view(text.data() + at, step));
        text.ReleaseBefore(at + step);
        if (high < step) return at + high;
    }
    return text.size();
}

std::size_t FirstBadUtf8In(const InputBytes& text, std::size_t at) {
    while (at < text.size()) {
        const std::size_t end = std::min(text.size(), at + kScanStep);
        const std::size_t bad = FirstBadUtf8(std::string_view(text.data(), end), at);
        // A character that the step's end cuts is looked at again whole.
        if (bad < end && (end == text.size() || end - bad >= kLongestUtf8)) return bad;
        text.ReleaseBefore(bad);
        at = bad;
    }
    return text.size();
}

bool StartsWithUtf16Mark(std::string_view text) {
    return text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF";
}

bool DecodeUtf16(InputText& input, Problems& problems) {
    const std::string_view text = input.text;
    if (!StartsWithUtf16Mark(text)) return true;
    const bool little = text[0] == '\xFF';
    const auto unit = [&](std::size_t at) {
        const auto first = static_cast<unsigned char>(text[at]);
        const auto second = static_cast<unsigned char>(text[at + 1]);
        return static_cast<std::uint32_t>(little ? first | second << 8 : first << 8 | second);
    };
    std::string decoded;
    decoded.reserve(text.size() / 2);
    long line = 1;
    for (std::size_t at = 2; at < text.size(); at += 2) {
        const char* what = nullptr;
        std::uint32_t code = 0;
        if (at + 1 >= text.size()) {
            what = "the input ends inside a UTF-16 code unit (an odd count of bytes)";
        } else {
            code = unit(at);
            if (code >= 0xD800 && code < 0xDC00 && at + 3 < text.size() && unit(at + 2) >= 0xDC00 &&
                unit(at + 2) < 0xE000) {
                code = 0x10000 + ((code - 0xD800) << 10) + (unit(at + 2) - 0xDC00);
                at += 2;
            } else if (code >= 0xD800 && code < 0xE000) {
                what = "a UTF-16 surrogate without its pair, no character";
            }
        }
        if (what != nullptr) {
            problems.Add(Where(input, line) +
                         "the input starts with the UTF-16 byte-order mark, but at byte " +
                         std::to_string(at) + " there is " + what +
                         "; is it UTF-16? (give --input-encoding with its code page)");
            return false;
        }
        if (code == '\n') ++line;
        AppendUtf8(code, decoded);
    }
    input.text = std::move(decoded);
    input.holds_nul = std::memchr(input.text.data(), '\0', input.text.size()) != nullptr;
    return true;
}

bool DecodeInput(InputText& input, const CodePage* page, const CsvDialect& dialect, Problems& problems) {
    // Without --input-encoding the input is UTF-8 as well: a byte that is
    // not would reach files that say UTF-8.
    const std::size_t at = FirstHighByteIn(input.text);
    input.ascii = at == input.text.size();
    if (page == nullptr || page->utf8) return input.ascii || CheckUtf8(input, at, dialect, problems);
    if (input.ascii) return true;  // ASCII reads the same in every page
    if (StartsWithUtf8Mark(input, *page, problems)) return false;
    std::size_t bad_at = 0;
    const TextDecoder decoder(*page);
    InputBytes decoded;
    if (!DecodeToSpool(input.text, decoder, decoded, bad_at) && bad_at == kNoByte) {
        std::string held;
        held.reserve(input.text.size() + input.text.size() / 8);
        std::string_view text;
        if (decoder.Decode(input.text, held, text, bad_at)) {
            decoded = std::move(held);
            bad_at = kNoByte;
        }
    }
    if (bad_at != kNoByte) {
        const char* what = page->multibyte != nullptr ? "begins no character of code page "
                                                      : "is no character of code page ";
        Refuse(input, bad_at, dialect,
               what + std::string(page->name) + "; is the input in another code page? (--input-encoding)",
               problems);
        return false;
    }
    input.text = std::move(decoded);
    input.holds_nul = HoldsNulIn(input.text);
    return true;
}

bool HoldsNulIn(const InputBytes& text) {
    const char* data = text.data();
    for (std::size_t at = 0; at < text.size(); at += kScanStep) {
        const std::size_t step = std::min(kScanStep, text.size() - at);
        const bool found = std::memchr(data + at, '\0', step) != nullptr;
        text.ReleaseBefore(at + step);
        if (found) return true;
    }
    return false;
}

}  // namespace dbfmt_cli
