#include "layout/types/field_types.h"

#include <cctype>

#include "common/cells.h"
#include "common/problems.h"
#include "dbfmt.h"

namespace dbfmt_cli {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

// The widest field a dBASE III record holds.
constexpr unsigned kWidthMax = DBASE_FIELD_MAX;

// A width or decimal count of a pinned size: up to five digits.
bool ReadCount(std::string_view text, unsigned& value) {
    if (text.empty() || text.size() > 5) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

std::string UnknownLetter(std::string_view letter, std::string_view name) {
    return "unknown type letter '" + std::string(letter) + "' for field " + std::string(name) +
           "; the types are " + kTypeList;
}

// followed: more items came after a comma, which may have cut a name.
std::string NotAnItem(std::string_view item, bool followed) {
    return "\"" + std::string(item) + "\" is not of the form NAME:TYPE, where TYPE is " + kTypeList +
           (followed ? "; a name that holds a comma is written in double quotes, such as \"a,b\":N" : "");
}

// Whether an item's text up to a "(" ends with a colon and a letter: the
// parenthesis opens the size of a type, as in N(12,2).
bool OpensSize(std::string_view before) {
    before = TrimBlanks(before);
    if (before.empty() || !IsLetter(before.back())) return false;
    before = TrimBlanks(before.substr(0, before.size() - 1));
    return !before.empty() && before.back() == ':';
}

// Where the item that starts at from ends: at the first comma outside a
// size, so that "AMOUNT:N(12,2)" stays one item and "Price (EUR):N" too.
std::size_t ItemEnd(std::string_view text, std::size_t from) {
    bool in_size = false;
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == ',' && !in_size) return i;
        if (text[i] == ')') in_size = false;
        if (text[i] == '(' && !in_size) in_size = OpensSize(text.substr(from, i - from));
    }
    return text.size();
}

// Reads the name in double quotes that opens text, a doubled quote being
// one quote of it; after is set past the closing quote.
bool ReadQuotedName(std::string_view text, std::string& name, std::size_t& after) {
    name.clear();
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] != '"') {
            name += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '"') {
            name += '"';
            ++i;
        } else {
            after = i + 1;
            return true;
        }
    }
    return false;
}

// Where a size "(W)" or "(W,D)" starts in text, which ends with it; kNone
// for none.
std::size_t SizeStart(std::string_view text) {
    return !text.empty() && text.back() == ')' ? text.rfind('(') : kNone;
}

// The type letter and the size after the name's colon, "N(12,2)".
bool ReadType(std::string_view type_text, std::string_view item, bool followed, FieldSpec& field,
              std::string& error) {
    const std::string_view trimmed = TrimBlanks(type_text);
    const std::size_t size_at = SizeStart(trimmed);
    const std::string_view letter = TrimBlanks(trimmed.substr(0, size_at));
    field.type = letter.size() == 1 ? TypeLetter(letter[0]) : 0;
    if (field.type == 0) {
        error = letter.size() == 1 && IsLetter(letter[0]) ? UnknownLetter(letter, SchemaName(field.name))
                                                          : NotAnItem(item, followed);
        return false;
    }
    return size_at == kNone || ParsePinnedSize(trimmed.substr(size_at), field, error);
}

// One item of --schema text from at, which is left at the comma after it
// or at the end.
bool ParseItem(std::string_view text, std::size_t& at, FieldSpec& field, std::string& error) {
    std::size_t start = at;
    while (start < text.size() && IsBlank(text[start])) ++start;
    std::size_t end = 0;
    bool has_colon = false;
    std::string_view type_text;  // after the name's colon
    if (start < text.size() && text[start] == '"') {
        std::size_t after = 0;
        if (!ReadQuotedName(text.substr(start), field.name, after)) {
            error = "the name in " + std::string(text.substr(start)) +
                    " has no closing quote (a quote inside a name is written twice: \"say \"\"hi\"\"\":C)";
            return false;
        }
        end = ItemEnd(text, start + after);
        const std::string_view rest = TrimBlanks(text.substr(start + after, end - start - after));
        has_colon = !rest.empty() && rest[0] == ':';
        if (has_colon) type_text = rest.substr(1);
    } else {
        end = ItemEnd(text, start);
        const std::string_view trimmed = TrimBlanks(text.substr(start, end - start));
        const std::size_t colon = trimmed.substr(0, SizeStart(trimmed)).rfind(':');
        has_colon = colon != kNone;
        if (has_colon) {
            field.name.assign(TrimBlanks(trimmed.substr(0, colon)));
            type_text = trimmed.substr(colon + 1);
        }
    }
    const std::string_view item = text.substr(at, end - at);
    const bool followed = end < text.size();
    at = end;
    if (!has_colon || field.name.empty()) {
        error = NotAnItem(item, followed);
        return false;
    }
    return ReadType(type_text, item, followed, field, error);
}

}  // namespace

bool ParsePinnedSize(std::string_view size, FieldSpec& field, std::string& error) {
    const std::string item = SchemaName(field.name) + ":" + std::string(1, field.type) + std::string(size);
    const std::string_view inside = size.substr(1, size.size() - 2);
    const std::size_t comma = inside.find(',');
    const bool numeric = field.type == 'N' || field.type == 'F';
    if (field.type == 'D' || field.type == 'L' || field.type == 'T') {
        error = item + ": D, L and T fields take no size (a date is 8 wide, a logical value 1, a time 8)";
        return false;
    }
    unsigned width = 0, decimals = 0;
    if (!ReadCount(inside.substr(0, comma), width) ||
        (comma != std::string_view::npos && !ReadCount(inside.substr(comma + 1), decimals))) {
        error = item + ": a size is (WIDTH) or, for N and F, (WIDTH,DECIMALS), such as C(40) or N(12,2)";
        return false;
    }
    if (comma != std::string_view::npos && !numeric) {
        error = item + ": only N and F fields take decimals; give C(WIDTH)";
        return false;
    }
    if (field.type == 'C' ? width < 1 || width > kTextWidthMax : width < 1 || width > kWidthMax) {
        error = item + ": a width runs from 1 to " +
                (field.type == 'C' ? std::to_string(kTextWidthMax) + " (the dBASE field keeps the first " +
                                         std::to_string(kWidthMax) + " bytes of a text)"
                                   : std::to_string(kWidthMax) + ", the most a dBASE III field holds");
        return false;
    }
    if (decimals >= width) {
        error = item + ": the decimals must be fewer than the width, which counts the point";
        return false;
    }
    field.pinned = true;
    field.width = width;
    field.decimals = decimals;
    return true;
}

std::string LayoutText(const FieldSpec& field) {
    std::string text(1, field.type);
    if (field.type == 'C') text += "(" + std::to_string(field.width) + ")";
    if (field.type == 'N' || field.type == 'F') {
        text += "(" + std::to_string(field.width);
        if (field.decimals > 0) text += "," + std::to_string(field.decimals);
        text += ")";
    }
    return text;
}

bool SplitTypedName(std::string_view cell, FieldSpec& field, std::string& error) {
    // "NAME:C, QTY : N" is meant as QTY of type N: spaces around a name or
    // its type never belong to it.
    cell = TrimBlanks(cell);
    const std::size_t colon = cell.rfind(':');
    const std::string_view letter = colon == kNone ? "" : TrimBlanks(cell.substr(colon + 1));
    field.type = letter.size() == 1 ? TypeLetter(letter[0]) : 0;
    if (field.type != 0) {
        field.name.assign(TrimBlanks(cell.substr(0, colon)));
        return true;
    }
    field.name.assign(cell);
    if (letter.size() != 1 || !IsLetter(letter[0])) return true;
    error = UnknownLetter(letter, TrimBlanks(cell.substr(0, colon)));
    return false;
}

bool ParseSchema(std::string_view text, std::vector<FieldSpec>& fields, std::string& error) {
    fields.clear();
    std::size_t at = 0;
    for (;;) {
        FieldSpec field;
        if (!ParseItem(text, at, field, error)) return false;
        // --schema matches names exactly, as the header holds them.
        for (const FieldSpec& earlier : fields) {
            if (earlier.name != field.name) continue;
            error = "field " + SchemaName(field.name) + " is given twice (" + SchemaItem(earlier) + " and " +
                    SchemaItem(field) + "); give each field once";
            return false;
        }
        fields.push_back(std::move(field));
        if (at == text.size()) return true;
        ++at;  // past the comma
    }
}

std::string SchemaName(const std::string& name) {
    const bool plain = !name.empty() && name.find_first_of(",:\"") == std::string::npos &&
                       !IsBlank(name.front()) && !IsBlank(name.back());
    if (plain) return name;
    std::string quoted = "\"";
    for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string SchemaItem(const FieldSpec& field) {
    return SchemaName(field.name) + ":" + (field.pinned ? LayoutText(field) : std::string(1, field.type));
}

std::string SchemaText(const std::vector<FieldSpec>& fields) {
    std::string text;
    for (const FieldSpec& field : fields) text += (text.empty() ? "" : ",") + SchemaItem(field);
    return text;
}

std::string SchemaOption(const std::string& name, char type) {
    return "--schema " + ShellWord(SchemaName(name) + ":" + std::string(1, type));
}

}  // namespace dbfmt_cli
