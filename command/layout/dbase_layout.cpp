// The header of a dBASE input: a field of each descriptor, named in UTF-8
// and typed, with the layout that a dBASE output keeps (a pin, or a
// text field's least width), and the checks of the fields chosen.
#include "layout/dbase_layout.h"

#include <memory>

#include "encodings/text_decoding.h"
#include "layout/layout.h"
#include "layout/types/field_types.h"

namespace dbfmt_cli {

namespace {

// Whole numbers of 32 bits: "-2147483648" takes 11 characters.
constexpr unsigned kIntegerWidth = 11;
// Currency: "-922337203685477.5808", 4 decimals.
constexpr unsigned kCurrencyWidth = 21;
constexpr unsigned kCurrencyDecimals = 4;
// A date and time as the reader gives it: "2026-12-30T13:45:00".
constexpr unsigned kDateTimeWidth = 19;

void Pin(FieldSpec& spec, char type, unsigned width, unsigned decimals) {
    spec.type = type;
    spec.pinned = true;
    spec.kept_from_input = true;
    spec.width = width;
    spec.decimals = decimals;
}

std::string LayoutOf(const DbaseField& field) {
    return std::string(1, field.type) + "(" + std::to_string(field.length) + "," +
           std::to_string(field.decimals) + ")";
}

// The field's type and layout, from its descriptor.
// index: the field's place, for the warning that belongs to it.
void TypeField(const DbaseField& field, std::size_t index, FieldSpec& spec, TableNotes& notes) {
    const auto length = static_cast<unsigned>(field.length);
    const auto decimals = static_cast<unsigned>(field.decimals);
    spec.type = 'C';
    switch (field.form) {
        case DbaseValueForm::kText:
            // Longer ones are cut in a dBASE output, with the warning of long texts.
            spec.least_width = length < DBASE_FIELD_MAX ? length : DBASE_FIELD_MAX;
            return;
        case DbaseValueForm::kNumber:
            // As --schema takes a pin: a width a dBASE field holds, and
            // fewer decimals than it.
            if (length <= static_cast<unsigned>(DBASE_FIELD_MAX) && decimals < length) {
                Pin(spec, field.type, length, decimals);
                return;
            }
            spec.type = field.type;
            notes.WarnAbout(
                index, spec.name,
                ": its descriptor " + LayoutOf(field) +
                    " is no layout that a number fits (fewer decimals than the width, at most " +
                    std::to_string(DBASE_FIELD_MAX) +
                    " wide): its width and decimals are those of its values; give --schema " +
                    ShellWord(SchemaName(spec.name) + ":" + std::string(1, field.type) + "(W,D)") +
                    " to pin them");
            return;
        case DbaseValueForm::kInteger:
            Pin(spec, 'N', kIntegerWidth, 0);
            return;
        case DbaseValueForm::kCurrency:
            Pin(spec, 'N', kCurrencyWidth, kCurrencyDecimals);
            return;
        case DbaseValueForm::kDouble:
            spec.type = 'N';  // widths and decimals from the values, as for CSV
            return;
        // Pinned too, so that a column without a value keeps its field's
        // width in a dBASE output (the library writes such a column 1 wide).
        case DbaseValueForm::kDate:
            Pin(spec, 'D', 8, 0);
            return;
        case DbaseValueForm::kLogical:
            Pin(spec, 'L', 1, 0);
            return;
        case DbaseValueForm::kDateTime:
            spec.least_width = kDateTimeWidth;
            return;
        default:
            return;  // memo texts are whole; fields not read are refused once chosen
    }
}

// What a type whose values are not read holds, for its refusal.
const char* TypeMeaning(char type) {
    switch (type) {
        case 'G':
            return "general (OLE object)";
        case 'P':
            return "picture";
        case 'W':
            return "blob";
        case 'Q':
            return "varbinary";
        case 'V':
            return "varchar";
        case 'B':
            return "binary memo";
        case '@':
            return "timestamp";
        case '+':
            return "autoincrement";
        case 'O':
            return "double";
        default:
            return "unknown";
    }
}

// A memo field chosen needs its memo file.
bool CheckMemoFile(const InputText& input, const Header& header, std::size_t i, Problems& problems) {
    const SideFile& memo = input.memo_file;
    if (memo.Found()) return true;
    const std::string& name = header.fields[i].name;
    std::string why;
    if (input.standard_input) {
        why =
            "a memo file beside the table, and standard input has none; give the table's path in place of -";
    } else if (!memo.error.empty()) {
        why = memo.path + ", which cannot be read (" + memo.error + ")";
    } else if (memo.names.empty()) {
        why = "a memo file beside the table, which was not looked for";
    } else {
        why = memo.names[0] + ", which is not there" +
              (memo.names.size() > 1 ? " (nor " + memo.names[1] + ")" : std::string()) +
              "; put the memo file beside the table";
    }
    problems.Add(Where(input, 0, header.ColumnNumber(i), &header.fields[i]) +
                 "the memo field's texts are in " + why + ", or leave the field out with --exclude " + name);
    return false;
}

}  // namespace

bool ReadDbaseHeader(const InputText& input, const DbaseInput& dbase, Header& header, Problems& problems,
                     TableNotes& notes) {
    const std::vector<DbaseField>& fields = dbase.layout.fields;
    header = Header();
    header.input_columns = fields.size();
    std::unique_ptr<TextDecoder> decoder;
    if (dbase.page != nullptr) decoder.reset(new TextDecoder(*dbase.page));
    std::string buffer;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        FieldSpec spec;
        std::string_view name = fields[i].name;
        std::size_t bad = 0;
        const bool read = decoder != nullptr ? decoder->Decode(fields[i].name, buffer, name, bad)
                                             : !HoldsHighByte(fields[i].name);
        if (!read) {
            if (decoder == nullptr) bad = FirstHighByte(fields[i].name);
            problems.Add(Where(input, 0, i + 1) + "the field name \"" + DbaseShownBytes(fields[i].name) +
                         "\": " + UnreadByteProblem(dbase, static_cast<unsigned char>(fields[i].name[bad])));
        }
        spec.name.assign(name);
        TypeField(fields[i], header.fields.size(), spec, notes);
        header.fields.push_back(std::move(spec));
        header.cell_lines.push_back(0);
    }
    return problems.messages.empty();
}

bool CheckDbaseFields(const InputText& input, const DbaseInput& dbase, const Header& header,
                      Problems& problems) {
    bool memo_refused = false;
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        const DbaseField& field = dbase.layout.fields[header.ColumnNumber(i) - 1];
        const std::string& name = header.fields[i].name;
        if (field.form == DbaseValueForm::kNotRead) {
            problems.Add(Where(input, 0, header.ColumnNumber(i)) + "field " + name + " is of type " +
                         DbaseShownBytes(std::string(1, field.type)) + " (" + TypeMeaning(field.type) +
                         "), whose values dbfmt does not read; leave it out with --exclude " + name);
        } else if (field.form == DbaseValueForm::kMemo && !memo_refused) {
            memo_refused = !CheckMemoFile(input, header, i, problems);
        }
    }
    return problems.messages.empty();
}

}  // namespace dbfmt_cli
