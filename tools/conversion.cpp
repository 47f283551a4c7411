/*
 * Fills a DbFormatter table from CSV text and gathers every problem and warning on the way; it
 * writes no file. BuildTable runs the stages in a fixed order: read the header, rename, check
 * names, settle types, settle the dBASE names, then convert the rows. A stage that finds problems
 * ends the run, but first goes through all its columns or rows where it can, so that one run tells
 * many mistakes. The header, the type inference and the row conversion each read the same text
 * with a CsvReader of their own. The conversion must be the last, because it writes NUL bytes into
 * that text.
 */
#include "conversion.h"

#include <algorithm>
#include <cstring>

#include "csv_reader.h"
#include "record_call.h"
#include "type_inference.h"
#include "value_parsing.h"

namespace dbfmt_cli {

// Once the list is full, further messages are dropped and stopped_early records that there was
// more to tell.
void Problems::Add(std::string message) {
    if (Full()) {
        stopped_early = true;
        return;
    }
    messages.push_back(std::move(message));
}

// A time field keeps 7 bytes so that the suffix TM9 still fits into 10: DEPARTURE of type T
// becomes DEPARTUTM9. With UTF-8 names the cut may fall earlier, so as not to split a character.
std::string DbaseName(const std::string& name, char type, bool utf8_names) {
    const std::size_t limit = type == 'T' ? 7 : 10;
    const std::size_t kept = utf8_names ? WholeCharacterPrefix(name, limit) : std::min(limit, name.size());
    return name.substr(0, kept) + (type == 'T' ? "TM9" : "");
}

namespace {

// Rows between two progress reports.
constexpr unsigned kRowsPerReport = 256;

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// "parts.csv, line 12, column 3 (QTY:N): " and its shorter forms.
std::string Where(const InputText& input, long line, std::size_t column = 0,
                  const FieldSpec* field = nullptr) {
    // Columns are counted from 1 in messages, so callers pass their index plus 1; 0 leaves the
    // column out.
    std::string where = input.name + ", line " + std::to_string(line);
    if (column > 0) where += ", column " + std::to_string(column);
    if (field != nullptr) where += " (" + field->name + ":" + std::string(1, field->type) + ")";
    return where + ": ";
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// A cell is a missing value when it is empty (spaces alone count as empty
// but in a text field) or equals one of the --null texts.
class MissingValues {
public:
    // Keeps a reference, so the list must outlive this object; here it is the null_texts of the
    // caller's options.
    explicit MissingValues(const std::vector<std::string>& texts) : texts_(texts) {}
    // InferTypes passes type 0 for a field without a type, which takes the trimmed rule. A cell of
    // blanks therefore has no say in the inferred type, yet is stored as text if the field turns
    // out to be C.
    bool IsMissing(std::string_view cell, char type) const {
        return type == 'C' ? IsMissingText(cell) : IsMissingValue(cell, TrimBlanks(cell));
    }
    // Nothing is trimmed here: with --null NA, the cell " NA " is text in a C field but a missing
    // value in an N field.
    bool IsMissingText(std::string_view cell) const {
        if (cell.empty()) return true;
        for (const std::string& text : texts_) {
            if (cell == text) return true;
        }
        return false;
    }
    // trimmed: the cell without its blanks around (an empty cell is empty
    // trimmed too).
    bool IsMissingValue(std::string_view cell, std::string_view trimmed) const {
        if (trimmed.empty()) return true;
        for (const std::string& text : texts_) {
            // The untrimmed cell is compared too, so that a --null text which itself has blanks
            // around it can match.
            if (cell == text || trimmed == text) return true;
        }
        return false;
    }

private:
    const std::vector<std::string>& texts_;
};

// Sizes are in bytes of the output code page, because CheckNames converts the name before it calls
// this.
bool CheckName(const std::string& name, std::string& error) {
    if (name.empty()) {
        error = "the field has no name";
    } else if (name.size() > static_cast<std::size_t>(DBFMT_NAME_MAX)) {
        error = "the field name is " + std::to_string(name.size()) + " bytes long; at most " +
                std::to_string(DBFMT_NAME_MAX) + " fit";
    } else if (HasLineBreak(name)) {
        error = "the field name holds a line break";
    } else {
        return true;
    }
    return false;
}

// fields and cell_lines run in parallel, one entry for each column. A quoted header cell may hold
// a line break, so cells of one header can lie on different lines. A field type of 0 means that
// none is known yet.
struct Header {
    std::vector<FieldSpec> fields;
    std::vector<long> cell_lines;
    long line = 0;
};

bool ReadHeader(CsvReader& reader, const InputText& input, Header& header, Problems& problems) {
    CsvRow row;
    const CsvReader::Status status = reader.Next(row);
    if (status == CsvReader::Status::kError) {
        problems.Add(Where(input, reader.error().line, reader.error().column) + reader.error().message);
        return false;
    }
    if (status == CsvReader::Status::kEnd) {
        problems.Add(input.name +
                     ": the input is empty; its first line must name the fields, such as NAME:C,QTY:N");
        return false;
    }
    // This limit is also what keeps later code inside its arrays: InferTypes, RowValues and
    // LongTexts have DBFMT_MAX_FIELDS slots and index them by column without a further check.
    if (row.size() > static_cast<std::size_t>(DBFMT_MAX_FIELDS)) {
        problems.Add(Where(input, row.line) + "the header names " + std::to_string(row.size()) +
                     " fields; a table holds at most " + std::to_string(DBFMT_MAX_FIELDS));
        return false;
    }
    header.line = row.line;
    // "NAME;QTY" has no comma and so arrives as one cell; without this test it would become a
    // single oddly named field. A header of several cells may hold these characters.
    if (row.size() == 1 && row.cell(0).find_first_of(";\t") != std::string_view::npos) {
        problems.Add(Where(input, row.line) + "the header is one cell with semicolons or tabs in it; " +
                     "dbfmt reads values separated by commas, such as NAME:C,QTY:N");
        return false;
    }
    header.fields.resize(row.size());
    for (std::size_t i = 0; i < row.size(); ++i) {
        header.cell_lines.push_back(row.cell_line(i));
        std::string error;
        if (!SplitTypedName(row.cell(i), header.fields[i], error)) {
            // The loop goes on after a bad cell, so that all of them are told in one run.
            problems.Add(Where(input, row.cell_line(i), i + 1) + error);
        }
    }
    // Success is read from the whole problem list, here and in the following stages, so the caller
    // must pass in an empty one.
    return problems.messages.empty();
}

// --rename matches the header's names, all at once, so that two renames
// can swap names; each renames the first column of its name not renamed
// yet, so that "--rename a=a1 --rename a=a2" tells two columns "a" apart.
bool ApplyRenames(const InputText& input, const ConversionOptions& options, Header& header,
                  Problems& problems) {
    // Matching against this copy is what makes a swap work. For columns a,b and the renames a=b
    // and b=a, the first sets column 1 to b; the second still finds the old b in column 2 and sets
    // it to a.
    const std::vector<FieldSpec> original = header.fields;
    std::vector<bool> renamed(original.size(), false);
    for (const auto& rename : options.renames) {
        bool found = false;
        for (std::size_t i = 0; i < original.size() && !found; ++i) {
            if (original[i].name == rename.first && !renamed[i]) {
                header.fields[i].name = rename.second;
                renamed[i] = found = true;
            }
        }
        // Also reached when a name is renamed more often than it occurs: with two columns "a", a
        // third --rename a=a3 finds both already taken.
        if (!found)
            problems.Add("--rename names field " + rename.first + ", which the header of " + input.name +
                         " does not have");
    }
    return problems.messages.empty();
}

// Names as the outputs give them: well formed, in the output code page,
// each once.
bool CheckNames(const InputText& input, const ConversionOptions& options, Header& header,
                Problems& problems) {
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        FieldSpec& field = header.fields[i];
        const std::string where = Where(input, header.cell_lines[i], i + 1);
        std::string error;
        // Conversion comes before the checks because it changes the length: an e with an acute
        // accent is two bytes in UTF-8 and one in cp1252.
        if (options.encoding != nullptr) {
            std::string converted;
            if (!ConvertFromUtf8(*options.encoding, field.name, converted, error)) {
                problems.Add(where + "field name " + field.name + ": " + error);
                continue;
            }
            field.name = converted;
        }
        if (!CheckName(field.name, error)) {
            problems.Add(where + error);
            continue;
        }
        // Each column is compared with the ones before it, so three columns of one name give three
        // messages: 1 and 2, 1 and 3, 2 and 3.
        for (std::size_t j = 0; j < i; ++j) {
            if (header.fields[j].name == field.name) {
                problems.Add(where + "field " + field.name + " is named twice (columns " +
                             std::to_string(j + 1) + " and " + std::to_string(i + 1) +
                             "); name them apart with --rename " + field.name + "=NEW");
            }
        }
    }
    return problems.messages.empty();
}

// Types from --schema, by name, replace those of the header.
bool ApplySchema(const InputText& input, const ConversionOptions& options, std::vector<FieldSpec>& fields,
                 Problems& problems) {
    // Runs after ApplyRenames, so SPEC must use the new names: with --rename QTY=AMOUNT it says
    // AMOUNT:N. Fields that SPEC does not name keep the header's type, or stay without one.
    for (const FieldSpec& given : options.schema) {
        bool found = false;
        for (FieldSpec& field : fields) {
            if (field.name == given.name) {
                field.type = given.type;
                found = true;
            }
        }
        if (!found)
            problems.Add("--schema names field " + given.name + ", which the header of " + input.name +
                         " does not have");
    }
    return problems.messages.empty();
}

// Reads all rows once to choose types for the fields that have none; types from the header or
// --schema are not touched.
void InferTypes(const InputText& input, const MissingValues& missing, std::vector<FieldSpec>& fields,
                Progress& progress) {
    progress.Begin("typing", input.text.size());
    CsvReader reader(input.text);
    CsvRow row;
    reader.Next(row);  // the header
    TypeInference inference(fields.size());
    unsigned rows = 0;
    // Holds the column numbers still to be typed in ascending order; the early exit in the row
    // loop depends on that order.
    std::size_t untyped[DBFMT_MAX_FIELDS];
    std::size_t untyped_count = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].type == 0) untyped[untyped_count++] = i;
    }
    // A reader error ends this pass without a message, since FillTable reads the same text again,
    // meets the same error and reports it.
    while (reader.Next(row) == CsvReader::Status::kRow) {
        for (std::size_t k = 0; k < untyped_count; ++k) {
            const std::size_t i = untyped[k];
            // The row ends before this column, and so before the later ones in the list. With
            // columns 1 and 4 untyped and a row of 3 cells, column 1 is observed and column 4 ends
            // the loop.
            if (i >= row.size()) break;
            if (!inference.Open(i)) continue;
            const std::string_view cell = row.cell(i);
            if (!missing.IsMissing(cell, 0)) inference.Observe(i, cell);
        }
        if (++rows % kRowsPerReport == 0) progress.Update(reader.offset());
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].type == 0) fields[i].type = inference.TypeOf(i);
    }
}

// Runs after --schema and --infer had their turn. Later stages take the type letter as settled:
// ParseValue would treat a 0 as a number.
bool RequireTypes(const InputText& input, const Header& header, Problems& problems) {
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        if (header.fields[i].type != 0) continue;
        const std::string& name = header.fields[i].name;
        problems.Add(Where(input, header.line, i + 1) + "field " + name +
                     " has no type: write its header cell as " + name + ":C, " + name +
                     ":N and so on (types: " + kTypeList + "), or give --schema or --infer");
    }
    return problems.messages.empty();
}

// The names the dBASE descriptors hold: two that would be equal (readers
// compare them without regard to case) are refused, a cut one is told.
bool SettleDbaseNames(const InputText& input, const ConversionOptions& options, const Header& header,
                      Problems& problems, TableNotes& notes) {
    // Without --encoding the names stay in the UTF-8 of the input, so they are cut between
    // characters in that case too.
    const bool utf8_names = options.encoding == nullptr || options.encoding->utf8;
    // Changes a to z alone; accented letters keep their case, so names that differ in such a
    // letter's case count as different.
    const auto upper = [](std::string text) {
        for (char& c : text) {
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        }
        return text;
    };
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        const FieldSpec& field = header.fields[i];
        notes.dbase_names.push_back(DbaseName(field.name, field.type, utf8_names));
        const std::string& name = notes.dbase_names.back();
        // Compares with a plain cut by bytes. The two differ when that cut would split a
        // character, for instance nine ASCII letters followed by a two-byte one: 9 bytes are kept
        // instead of 10.
        if (name != DbaseName(field.name, field.type, false)) notes.names_differ = true;
        for (std::size_t j = 0; j < i; ++j) {
            // CUSTOMER_NAME and CUSTOMER_NUMBER both shorten to CUSTOMER_N. The suffix can clash
            // as well: a time field A becomes ATM9, the same as a text field named atm9.
            if (upper(notes.dbase_names[j]) == upper(name)) {
                problems.Add(Where(input, header.cell_lines[i], i + 1) + "fields " + header.fields[j].name +
                             " (column " + std::to_string(j + 1) + ") and " + field.name + " (column " +
                             std::to_string(i + 1) + ") would share the dBASE name " + name +
                             ", which keeps 10 bytes of a name (7 and TM9 for a time); give one of them " +
                             "a shorter name with --rename OLD=NEW");
            }
        }
        // The three bytes of TM9 are not part of the user's name. START of type T becomes
        // STARTTM9, and 8 - 3 = 5 bytes kept means nothing was cut, so there is no warning.
        const std::size_t kept = name.size() - (field.type == 'T' ? 3 : 0);
        if (kept < field.name.size()) {
            notes.warnings.push_back(
                "field " + field.name + " is named " + name + " in the dBASE file, which keeps " +
                (field.type == 'T' ? "7 bytes of a time field's name and adds TM9"
                                   : std::string("10 bytes of a name")) +
                (kept < (field.type == 'T' ? 7u : 10u) ? ", cut before a whole character" : ""));
        }
    }
    return problems.messages.empty();
}

// Holds one row's converted values while AddRecord copies them.
struct RowValues {
    RecordArguments arguments;
    // One slot for each field, because arguments.values points into these arrays and all pointers
    // of a row must hold at the same time until the record is added. The next row reuses the
    // slots.
    double numbers[DBFMT_MAX_FIELDS] = {};
    char flags[DBFMT_MAX_FIELDS] = {};
    DateTimeText dates[DBFMT_MAX_FIELDS] = {};
    std::string texts[DBFMT_MAX_FIELDS];  // texts changed on the way: joined lines, code page
};

// Per text field: the values the dBASE file cuts to 254 bytes.
struct LongTexts {
    std::size_t count[DBFMT_MAX_FIELDS] = {};
    std::size_t longest[DBFMT_MAX_FIELDS] = {};
};

// These texts repeat the forms that the value parsers accept and must be kept in step with them; N
// and F share the last one.
const char* ExpectedForm(char type) {
    switch (type) {
        case 'D':
            return "a date as YYYY-MM-DD, YYYYMMDD or MM/DD/YYYY";
        case 'T':
            return "a time as HH:MM:SS, HH:MM:SS.hh or HHMMSShh";
        case 'L':
            return "a logical value: T/F, Y/N, true/false, yes/no or 1/0";
        default:
            return "a number such as 12, -3.5 or 1.25e3";
    }
}

// Each line break (CR LF, LF or CR) becomes one space.
std::string JoinLines(std::string_view text) {
    std::string joined;
    joined.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // On CR LF the index moves to the LF, so the pair gives one space: "a", CR LF, "b" becomes
        // "a b".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        joined.push_back(text[i] == '\r' || text[i] == '\n' ? ' ' : text[i]);
    }
    return joined;
}

// Turns one CSV row at a time into the letters and pointers that AddRecordFrom takes. The pointers
// lead into this object or into the input text, so a row must be stored before the next Convert
// call. One object serves the whole table, since it also counts the long texts over all rows.
class RowConverter {
public:
    // input: its text cells are ended in place, see EndInPlace.
    RowConverter(InputText& input, const ConversionOptions& options, const std::vector<FieldSpec>& fields)
        : input_(input), options_(options), fields_(fields), missing_(options.null_texts) {}

    // Checks one row and fills values; every problem found goes to problems.
    bool Convert(const CsvRow& row, Problems& problems) {
        // Must come before the cell loop, which indexes fields_ and the arrays of values_ by cell
        // number. The position told is that of the first cell too many.
        if (row.size() > fields_.size()) {
            problems.Add(Where(input_, row.cell_line(fields_.size()), fields_.size() + 1) + "the row has " +
                         std::to_string(row.size()) + " cells, but the header names " +
                         std::to_string(fields_.size()) + (fields_.size() == 1 ? " field" : " fields") +
                         " (a comma inside a value needs quotes around the value)");
            return false;
        }
        bool ok = true;
        // Lets the cells of an ordinary row skip the search for line breaks.
        row_has_line_break_ = row.has_line_break;
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (!ConvertCell(row, i)) {
                // message_ was set by the ConvertCell call that just failed. The loop goes on, so
                // a row with three bad cells gives three messages.
                problems.Add(Where(input_, row.cell_line(i), i + 1, &fields_[i]) + message_);
                ok = false;
            }
        }
        // A 0 letter ends the record early: with 5 fields and 3 cells, letters[3] becomes 0 and
        // the last two fields are missing values. ConvertCell sets the letters anew for each row,
        // so this 0 does not linger in a longer row.
        if (row.size() < fields_.size()) values_.arguments.letters[row.size()] = 0;
        return ok;
    }

    const RecordArguments& arguments() const { return values_.arguments; }
    const LongTexts& long_texts() const { return long_texts_; }

private:
    // Each returns false with message_ telling what is wrong with the cell.
    bool ConvertCell(const CsvRow& row, std::size_t i);
    bool ConvertText(std::string_view cell, bool in_text, std::size_t i);
    bool ConvertEncoding(std::string_view text, std::size_t i);
    const char* EndInPlace(std::string_view cell);
    ParseResult ParseValue(char type, std::string_view text, std::size_t i);
    void CountLongText(std::size_t length, std::size_t i);
    bool CheckNoNul(std::string_view cell) {
        // A NUL inside a value would end the C string there and lose the rest. holds_nul spares
        // the search in inputs without one, and the NULs that EndInPlace writes lie after a cell,
        // not within it.
        if (input_.holds_nul && std::memchr(cell.data(), '\0', cell.size()) != nullptr) {
            return Refuse("the value holds a NUL byte (is the input a text file?)");
        }
        return true;
    }
    // Returns false so that a check can store its message and fail in one statement.
    bool Refuse(std::string message) {
        message_ = std::move(message);
        return false;
    }

    // Not const, because EndInPlace writes into its text.
    InputText& input_;
    const ConversionOptions& options_;
    const std::vector<FieldSpec>& fields_;
    MissingValues missing_;
    RowValues values_;
    LongTexts long_texts_;
    bool row_has_line_break_ = false;
    std::string message_;
};

// AddRecord takes a C string.  A cell that is a view of the input is
// ended in place; any other is copied into a buffer that keeps its room
// from row to row.
bool RowConverter::ConvertText(std::string_view cell, bool in_text, std::size_t i) {
    std::string& text = values_.texts[i];
    std::string_view value = cell;
    if (row_has_line_break_ && HasLineBreak(cell)) {
        if (!options_.join_lines) {
            return Refuse(
                "the value holds a line break, which a text field cannot store; give --join-lines to "
                "write each line break inside a value as one space");
        }
        text = JoinLines(cell);
        value = text;
        // The joined value lies in the buffer, no longer in the input, so ending it in place would
        // be wrong.
        in_text = false;
    }
    // Leaves before the count below because ConvertEncoding counts the converted length, which is
    // the one the dBASE file gets.
    if (options_.encoding != nullptr) return ConvertEncoding(value, i);
    CountLongText(cell.size(), i);
    if (in_text) {
        values_.arguments.values[i] = EndInPlace(cell);
    } else {
        // After JoinLines the value already is this buffer and needs no copy.
        if (value.data() != text.data()) text.assign(value);
        values_.arguments.values[i] = text.c_str();
    }
    return true;
}

// The reader has read the whole row, so the byte after the cell, the
// comma, line end or closing quote that ended it, is read no more: a NUL
// over it makes the cell a C string.  At the end of the text the string's
// own NUL is there already.
const char* RowConverter::EndInPlace(std::string_view cell) {
    // A four-byte cell at offset 20 gives end 24, the byte just after it. The subtraction has a
    // meaning only if the cell points into input_.text, which is why ConvertText tests in_text
    // first. Overwriting one byte does not resize the string, so other views into it stay valid.
    const std::size_t end = static_cast<std::size_t>(cell.data() - input_.text.data()) + cell.size();
    if (end < input_.text.size()) input_.text[end] = '\0';
    return cell.data();
}

bool RowConverter::ConvertEncoding(std::string_view text, std::size_t i) {
    std::string converted;
    std::string problem;
    if (!ConvertFromUtf8(*options_.encoding, text, converted, problem)) return Refuse(problem);
    std::string& kept = values_.texts[i];
    // The conversion goes into a string of its own first, since text may be a view of this very
    // buffer when lines were joined; writing there directly would destroy the source while it is
    // read.
    kept.swap(converted);
    CountLongText(kept.size(), i);
    values_.arguments.values[i] = kept.c_str();
    return true;
}

// A value of exactly DBASE_FIELD_MAX bytes fits and is not counted.
void RowConverter::CountLongText(std::size_t length, std::size_t i) {
    if (options_.dbase_output && length > static_cast<std::size_t>(DBASE_FIELD_MAX)) {
        ++long_texts_.count[i];
        if (length > long_texts_.longest[i]) long_texts_.longest[i] = length;
    }
}

// Parses a value cell for field i of the type into values.
ParseResult RowConverter::ParseValue(char type, std::string_view text, std::size_t i) {
    // The pointer is set before the parser has filled its slot. That does no harm on a failure,
    // because Convert then returns false and the row is not stored.
    switch (type) {
        case 'D':
            values_.arguments.values[i] = values_.dates[i].data();
            return ParseDate(text, values_.dates[i]);
        case 'T':
            values_.arguments.values[i] = values_.dates[i].data();
            return ParseTime(text, values_.dates[i]);
        case 'L':
            values_.arguments.values[i] = &values_.flags[i];
            return ParseLogical(text, values_.flags[i]);
        default:
            values_.arguments.values[i] = &values_.numbers[i];
            return ParseNumber(text, values_.numbers[i]);
    }
}

// Converts cell i for its field into values.
bool RowConverter::ConvertCell(const CsvRow& row, std::size_t i) {
    const FieldSpec& field = fields_[i];
    const std::string_view cell = row.cell(i);
    // Set for missing values too: the letter with a null pointer says that the field has no value,
    // while a 0 letter would end the record.
    values_.arguments.letters[i] = field.type;
    if (field.type == 'C') {
        if (missing_.IsMissingText(cell)) {
            values_.arguments.values[i] = nullptr;
            return true;
        }
        if (!CheckNoNul(cell)) return false;
        return ConvertText(cell, row.cell_in_text(i), i);
    }
    std::string_view text = TrimBlanks(cell);
    if (missing_.IsMissingValue(cell, text)) {
        values_.arguments.values[i] = nullptr;
        return true;
    }
    if (!CheckNoNul(cell)) return false;
    // Declared outside the condition because text may become a view of it and is still used by the
    // parser and the messages below.
    std::string joined;
    if (options_.join_lines && row_has_line_break_ && HasLineBreak(text)) {
        joined = JoinLines(text);
        // A break at the end of the value has just become a blank, so a second trim is needed:
        // "12" with a line break after it must parse as 12.
        text = TrimBlanks(joined);
    }
    // Made in place: assigning a result would move its string each time.
    const ParseResult result = ParseValue(field.type, text, i);
    if (result.status == ParseStatus::kBadForm) {
        return Refuse(std::string("expected ") + ExpectedForm(field.type) + ", found " + Quoted(cell));
    }
    if (result.status == ParseStatus::kImpossible) {
        return Refuse(Quoted(text) + " is not a " +
                      (field.type == 'F' || field.type == 'N' ? "usable " : "real ") + TypeNoun(field.type) +
                      ": " + result.reason);
    }
    return true;
}

void AddLongTextWarnings(const std::vector<FieldSpec>& fields, const LongTexts& long_texts,
                         TableNotes& notes) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::size_t count = long_texts.count[i];
        // One warning for each field, however many values are cut. Without dBASE output the counts
        // stay 0 and nothing is added.
        if (count == 0) continue;
        notes.warnings.push_back(
            "field " + fields[i].name + ": " + std::to_string(count) +
            (count == 1 ? " value is" : " values are") + " longer than 254 bytes (the longest " +
            std::to_string(long_texts.longest[i]) + "); the dBASE file keeps the first 254 bytes of each");
    }
}

// Defines the fields and adds every row; returns false when a problem was
// found, with nothing written anywhere.
BuildResult FillTable(InputText& input, const ConversionOptions& options,
                      const std::vector<FieldSpec>& fields, DbFormatter& table, Problems& problems,
                      TableNotes& notes, Progress& progress) {
    // Names and types were checked above, so the library can refuse a
    // field or record only for want of memory; any other refusal is a fault
    // of this program and is not passed over.
    for (const FieldSpec& field : fields) {
        // Fields are added in header order, so cell i of a row belongs to field i of the table.
        const std::int32_t result = table.AddField(field.type, field.name.c_str());
        if (result == DBFMT_NO_MEMORY) return BuildResult::kNoMemory;
        if (result != DBFMT_OK) {
            problems.Add(input.name + ": the library refused field " + field.name + " (result " +
                         std::to_string(result) + ")");
            return BuildResult::kBadInput;
        }
    }
    CsvReader reader(input.text);
    CsvRow row;
    reader.Next(row);  // the header, read before
    RowConverter converter(input, options, fields);
    unsigned rows = 0;
    for (;;) {
        const CsvReader::Status status = reader.Next(row);
        if (status == CsvReader::Status::kEnd) break;
        // The reader's error ends the pass, so problems in later rows are not told in this run.
        if (status == CsvReader::Status::kError) {
            const CsvError& error = reader.error();
            problems.Add(Where(input, error.line, error.column) + error.message);
            break;
        }
        // After a problem the rest is still checked, but no longer stored.
        if (converter.Convert(row, problems) && problems.messages.empty()) {
            // Takes the pointers of the row just converted, which the next Convert call
            // overwrites.
            const std::int32_t result = AddRecordFrom(table, converter.arguments(), fields.size());
            if (result == DBFMT_NO_MEMORY) return BuildResult::kNoMemory;
            if (result != DBFMT_OK) {
                problems.Add(Where(input, row.line) + "the library refused the record (result " +
                             std::to_string(result) + ")");
                return BuildResult::kBadInput;
            }
        }
        // With the list full, further checking could tell nothing more, so the remaining rows are
        // left unread.
        if (problems.Full()) {
            problems.stopped_early = true;
            break;
        }
        if (++rows % kRowsPerReport == 0) progress.Update(reader.offset());
    }
    AddLongTextWarnings(fields, converter.long_texts(), notes);
    return problems.messages.empty() ? BuildResult::kOk : BuildResult::kBadInput;
}

}  // namespace

// The result tells whether the table may be used. On kBadInput or kNoMemory it can already hold
// fields and the rows before the fault, so it must not be written out.
BuildResult BuildTable(InputText& input, const ConversionOptions& options, DbFormatter& table,
                       Problems& problems, TableNotes& notes, Progress& progress) {
    Header header;
    CsvReader reader(input.text);
    if (!ReadHeader(reader, input, header, problems)) return BuildResult::kBadInput;
    if (!ApplyRenames(input, options, header, problems)) return BuildResult::kBadInput;
    if (!CheckNames(input, options, header, problems)) return BuildResult::kBadInput;
    if (options.has_schema && !ApplySchema(input, options, header.fields, problems))
        return BuildResult::kBadInput;
    // Comes after --schema, so that only fields still without a type are inferred.
    if (options.infer) InferTypes(input, MissingValues(options.null_texts), header.fields, progress);
    if (!RequireTypes(input, header, problems)) return BuildResult::kBadInput;
    // Needs the final types, since a time field keeps fewer bytes of its name. Without a dBASE
    // output nothing is shortened, and notes.dbase_names stays as it was passed in.
    if (options.dbase_output && !SettleDbaseNames(input, options, header, problems, notes))
        return BuildResult::kBadInput;
    progress.Begin("checking", input.text.size());
    // Nothing may parse input.text after this call: commas and line ends that followed text cells
    // may have been overwritten with NULs.
    return FillTable(input, options, header.fields, table, problems, notes, progress);
}

}  // namespace dbfmt_cli
