// --layout-from TEMPLATE.dbf: the layout of a dBASE table, read from its
// header, which the outputs take: its fields' order, names, types, widths
// and decimals, and its code page.  The input's fields are matched to the
// template's by name.
#include <algorithm>
#include <string>

#include "common/problems.h"
#include "encodings/code_pages.h"
#include "encodings/text_decoding.h"
#include "input/dbase/dbase_input.h"
#include "input/dbase/dbase_reader.h"
#include "input/read_input.h"
#include "layout/layout.h"
#include "system/system.h"
#include "table/wide_table.h"

namespace dbfmt_cli {

namespace {

constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kDescriptorSize = 32;
// The header, the most descriptors a table holds and their terminator,
// and Visual FoxPro's backlink: read whatever the header's length says,
// so that a broken length is judged on the bytes it should have counted.
constexpr std::size_t kLongestLayout = kHeaderSize + 256 * kDescriptorSize + 1 + 263;
constexpr std::size_t kNameBytes = 10;  // of a dBASE III name; an eleventh is its NUL
// What helps where the template holds a layout that no dBASE III file holds.
constexpr const char* kInstead = "; give the layout with --schema instead of --layout-from";

std::string Shown(const LayoutTemplate& layout) { return layout.path + " (--layout-from)"; }

// The template's header and descriptors, not its records: up to the
// header's length, or kLongestLayout, whichever is more.
int ReadLayoutBytes(const std::string& path, std::string& bytes, bool& directory) {
    sys::InputFile file;
    if (const int code = file.Open(path)) return code;
    directory = file.IsDirectory();
    if (directory) return 0;
    std::size_t wanted = kLongestLayout;
    bytes.clear();
    for (;;) {
        const std::size_t have = bytes.size();
        if (have >= kHeaderSize) {
            const std::size_t header_length =
                static_cast<unsigned char>(bytes[8]) | std::size_t{static_cast<unsigned char>(bytes[9])} << 8;
            wanted = std::max(wanted, header_length);
        }
        if (have >= wanted) break;
        bytes.resize(wanted);
        std::size_t got = 0;
        const int code = file.Read(&bytes[have], wanted - have, got);
        bytes.resize(have + got);
        if (code != 0) return code;
        if (got == 0) break;
    }
    return 0;
}

// The small letter of a capital of the scripts the code pages hold
// (Latin, Greek, Cyrillic), or code itself.
std::uint32_t SmallLetter(std::uint32_t code) {
    const bool even = code % 2 == 0;
    if ((code >= 'A' && code <= 'Z') || (code >= 0xC0 && code <= 0xDE && code != 0xD7)) return code + 0x20;
    if ((code >= 0x100 && code <= 0x137 && even && code != 0x130) ||
        (code >= 0x139 && code <= 0x148 && !even) || (code >= 0x14A && code <= 0x177 && even) ||
        (code >= 0x179 && code <= 0x17E && !even))
        return code + 1;
    if (code == 0x178) return 0xFF;
    if ((code >= 0x391 && code <= 0x3AB && code != 0x3A2) || (code >= 0x410 && code <= 0x42F))
        return code + 0x20;
    if (code >= 0x400 && code <= 0x40F) return code + 0x50;
    if (code == 0x386) return 0x3AC;
    if (code >= 0x388 && code <= 0x38A) return code + 0x25;
    if (code == 0x38C || code == 0x38E || code == 0x38F) return code + (code == 0x38C ? 0x40 : 0x3F);
    return code;
}

// A name as the matching compares it: without regard to case.  A byte
// that is no UTF-8 stands for itself, apart from every character.
std::u32string NameKey(std::string_view name) {
    std::u32string key;
    for (std::size_t at = 0; at < name.size();) {
        std::uint32_t code = 0;
        const std::size_t length = DecodeUtf8(name, at, code);
        key.push_back(length == 0 ? 0x110000 + static_cast<unsigned char>(name[at]) : SmallLetter(code));
        at += length == 0 ? 1 : length;
    }
    return key;
}

// The code page of the template's names, and the output's where no
// --encoding is given: the one its byte 29 names, else its .cpg file (as
// GDAL writes a template: byte 0 and a .cpg of 1252), read as a dBASE
// input's is.  The dBASE file gets the byte as the template has it, or
// where the .cpg names the page, that page's own byte.  A template that
// names none (byte 0, no .cpg) leaves the output as it is without a
// template, and its names are read in --encoding's page, else as UTF-8.
bool SettleCodePage(unsigned char byte, ConversionOptions& options, const CodePage*& names_page,
                    std::string& error) {
    LayoutTemplate& layout = options.layout_template;
    SideFile cpg;
    ReadDbaseCodePageFile(layout.path, cpg);
    const DeclaredCodePage declared = DbaseDeclaredPage(byte, cpg);
    if (declared.page == nullptr && (byte != 0 || cpg.Found()) && options.encoding == nullptr) {
        error = Shown(layout) + ": " + declared.absent + "; give the output's code page with --encoding NAME";
        return false;
    }
    names_page = declared.page != nullptr      ? declared.page
                 : options.encoding != nullptr ? options.encoding
                                               : FindCodePage("utf-8");
    if (declared.page != nullptr && options.encoding == nullptr) {
        options.encoding = names_page;
        if (declared.page == declared.byte_page) layout.language_driver = byte;
    }
    if (options.substitute != 0 && (options.encoding == nullptr || options.encoding->utf8)) {
        error = "--substitute needs a one-byte code page, and " + Shown(layout) +
                (declared.page != nullptr ? " names UTF-8 (" + declared.from + ")"
                                          : std::string(" names none (its byte 29 is 0)")) +
                ": give --encoding NAME, such as cp1252";
        return false;
    }
    return true;
}

// The layout as --schema would pin it; false with error where the dBASE
// III file cannot reproduce the descriptor.
bool CheckSize(const DbaseField& field, std::string& error) {
    const std::string length = std::to_string(field.length);
    if (field.type == 'D' && field.length != 8) {
        error = "is a date field of length " + length + "; a date takes 8 bytes";
    } else if (field.length > static_cast<std::size_t>(DBASE_FIELD_MAX)) {
        error =
            "has length " + length + "; a dBASE III field holds at most " + std::to_string(DBASE_FIELD_MAX);
    } else if ((field.type == 'N' || field.type == 'F') &&
               static_cast<std::size_t>(field.decimals) >= field.length) {
        error = "has " + std::to_string(field.decimals) + " decimals in a width of " + length +
                "; the decimals must be fewer than the width, which counts the point";
    } else if (field.type != 'N' && field.type != 'F' && field.decimals != 0) {
        error = "has the decimal count " + std::to_string(field.decimals) + " (byte 17), which a " +
                std::string(1, field.type) + " field does not take";
    } else {
        return true;
    }
    return false;
}

// Names in UTF-8, from the page, and back to the same bytes in the output's.
bool TakeName(const DbaseField& field, const CodePage& page, const CodePage* output, std::string& name,
              std::string& error) {
    if (field.name.size() > kNameBytes) {
        error = "has a name of " + std::to_string(field.name.size()) +
                " bytes; a dBASE III name holds at most " + std::to_string(kNameBytes) + kInstead;
        return false;
    }
    name = DecodeToUtf8(&page, field.name);
    std::string back, problem;
    if (!ConvertFromUtf8(page, name, back, problem) || back != field.name) {
        error = "has a name that is no text of code page " + std::string(page.name) +
                "; give the code page of its names with --encoding NAME";
        return false;
    }
    if (output != nullptr && output != &page && !ConvertFromUtf8(*output, name, back, problem)) {
        error = "has the name " + name + ": " + problem + "; give --encoding a code page that holds it";
        return false;
    }
    return true;
}

// The name for messages: in UTF-8 where the page reads it, else its bytes.
std::string ShownName(const DbaseField& field, const CodePage& page) {
    const std::string name = DecodeToUtf8(&page, field.name);
    std::string back, problem;
    return ConvertFromUtf8(page, name, back, problem) && back == field.name ? name
                                                                            : DbaseShownBytes(field.name);
}

bool TakeField(const LayoutTemplate& layout, const DbaseField& field, const CodePage& page,
               const CodePage* output, FieldSpec& spec, std::string& error) {
    const std::string where = Shown(layout) + ": field " + ShownName(field, page) +
                              " (the descriptor at byte " + std::to_string(field.descriptor) + ") ";
    if (std::string("CNFDL").find(field.type) == std::string::npos || field.type == 0) {
        error = where + "is of type " + DbaseShownBytes(std::string(1, field.type)) +
                ", which a dBASE III file as dbfmt writes it does not hold (C, N, F, D and L)" + kInstead;
        return false;
    }
    if (!CheckSize(field, error)) {
        error = where + error + kInstead;
        return false;
    }
    if (!TakeName(field, page, output, spec.name, error)) {
        error = where + error;
        return false;
    }
    spec.type = field.type;
    spec.pinned = true;
    spec.width = static_cast<unsigned>(field.length);
    spec.decimals = static_cast<unsigned>(field.decimals);
    return true;
}

// Two names that are one as dBASE readers compare names (DbaseNameKey):
// readers would take them for one, and no input field could be matched
// to either.
bool CheckNamesApart(const LayoutTemplate& layout, std::string& error) {
    const std::vector<FieldSpec>& fields = layout.fields;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (DbaseNameKey(fields[i].name) != DbaseNameKey(fields[j].name)) continue;
            error = Shown(layout) + ": fields " + fields[j].name + " and " + fields[i].name +
                    " have one name without regard to ASCII case, as dBASE readers compare names" + kInstead;
            return false;
        }
    }
    return true;
}

// The name of the field in --exclude: itself, or its column number where
// a comma in it would split the list.
std::string ExcludeItem(const Header& header, std::size_t i) {
    const std::string& name = header.fields[i].name;
    return name.find(',') == std::string::npos ? name : "#" + std::to_string(header.ColumnNumber(i));
}

// The template fields that an input field of name matches: the one of
// its name as readers compare names (in ASCII case alone), else those of
// its name in any case of the code pages' letters (NameKey), which are
// two or more where the template's names differ in the case of other
// letters alone (Äö and äÖ, for ÄÖ).
std::vector<std::size_t> TemplateMatches(const LayoutTemplate& layout, const std::string& name) {
    std::vector<std::size_t> found;
    const std::string readers_key = DbaseNameKey(name);
    for (std::size_t t = 0; t < layout.fields.size(); ++t) {
        if (DbaseNameKey(layout.fields[t].name) == readers_key) return {t};
    }
    const std::u32string key = NameKey(name);
    for (std::size_t t = 0; t < layout.fields.size(); ++t) {
        if (NameKey(layout.fields[t].name) == key) found.push_back(t);
    }
    return found;
}

std::string FieldsAt(const Header& header, std::size_t first, std::size_t i) {
    return "fields " + header.fields[first].name + " (column " + std::to_string(header.ColumnNumber(first)) +
           ") and " + header.fields[i].name + " (column " + std::to_string(header.ColumnNumber(i)) + ")";
}

// For each template field, the header field of its name (in any case), or
// npos; each refusal goes to problems.
std::vector<std::size_t> MatchFields(const InputText& input, const ConversionOptions& options,
                                     const Header& header, Problems& problems) {
    const LayoutTemplate& layout = options.layout_template;
    std::vector<std::vector<std::size_t>> matches(header.fields.size());
    std::vector<std::vector<std::size_t>> inputs(layout.fields.size());
    std::vector<bool> claimed(layout.fields.size(), false);  // by an input field that matches two
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        matches[i] = TemplateMatches(layout, header.fields[i].name);
        for (std::size_t t : matches[i]) {
            if (matches[i].size() == 1) {
                inputs[t].push_back(i);
            } else {
                claimed[t] = true;
            }
        }
    }
    std::vector<std::size_t> source(layout.fields.size(), std::string::npos);
    for (std::size_t t = 0; t < layout.fields.size(); ++t) {
        if (!inputs[t].empty()) source[t] = inputs[t][0];
        for (std::size_t k = 1; k < inputs[t].size(); ++k) {
            const std::size_t i = inputs[t][k];
            problems.Add(Where(input, header.cell_lines[i], header.ColumnNumber(i)) +
                         FieldsAt(header, source[t], i) + " both match field " + layout.fields[t].name +
                         " of " + Shown(layout) +
                         ", as names match without regard to case; leave one out with --exclude " +
                         ExcludeItem(header, i) + ", or give it another name with --rename");
        }
        if (source[t] == std::string::npos && !claimed[t])
            problems.Add(
                Shown(layout) + " has field " + layout.fields[t].name + ", which " + input.name +
                (options.columns.Chooses() ? " (of the columns --select and --exclude choose)" : "") +
                " does not have; give the column that holds it that name with --rename OLD=" +
                layout.fields[t].name);
    }
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        const std::string where =
            Where(input, header.cell_lines[i], header.ColumnNumber(i)) + "field " + header.fields[i].name;
        if (matches[i].empty()) {
            problems.Add(where + " is not in " + Shown(layout) + "; leave it out with --exclude " +
                         ExcludeItem(header, i) + ", or give it the name of a template field with --rename");
        } else if (matches[i].size() > 1) {
            problems.Add(
                where + " matches fields " + layout.fields[matches[i][0]].name + " and " +
                layout.fields[matches[i][1]].name + " of " + Shown(layout) +
                ", whose names differ in the case of letters beyond ASCII alone; give it the name of "
                "one of them as the template writes it with --rename OLD=" +
                layout.fields[matches[i][0]].name);
        }
    }
    return source;
}

}  // namespace

bool ApplyTemplateLayout(const InputText& input, const ConversionOptions& options, Header& header,
                         Problems& problems) {
    const std::vector<std::size_t> source = MatchFields(input, options, header, problems);
    if (!problems.messages.empty()) return false;
    Header taken = header;
    taken.fields = options.layout_template.fields;
    taken.cell_lines.clear();
    taken.renamed.clear();
    taken.columns.clear();
    for (std::size_t i : source) {
        taken.cell_lines.push_back(header.cell_lines[i]);
        taken.renamed.push_back(header.Renamed(i));
        taken.columns.push_back(header.ColumnNumber(i) - 1);
    }
    header = std::move(taken);
    return true;
}

bool ReadLayoutTemplate(ConversionOptions& options, std::string& error) {
    LayoutTemplate& layout = options.layout_template;
    std::string bytes;
    bool directory = false;
    if (const int code = ReadLayoutBytes(layout.path, bytes, directory)) {
        error = "cannot read " + Shown(layout) + ": " + sys::ErrorText(code);
        return false;
    }
    if (directory) {
        error = "cannot read " + Shown(layout) + ": it is a directory";
        return false;
    }
    DbaseLayout table;
    std::vector<DbaseWarning> warnings;  // of the records, which are not read
    DbaseError failure;
    if (!ReadDbaseLayout(bytes, table, warnings, failure)) {
        error = Shown(layout) + " is no dBASE table: at byte " + std::to_string(failure.offset) + ", " +
                failure.message + "; --layout-from takes the layout of a dBASE table";
        return false;
    }
    if (table.fields.size() > static_cast<std::size_t>(dbfmt::kWideTableMaxFields)) {
        error = Shown(layout) + " has " + std::to_string(table.fields.size()) +
                " fields; a table holds at most " + std::to_string(dbfmt::kWideTableMaxFields) + kInstead;
        return false;
    }
    const CodePage* given = options.encoding;
    const CodePage* names_page = nullptr;
    if (!SettleCodePage(table.language_driver, options, names_page, error)) return false;
    layout.fields.assign(table.fields.size(), FieldSpec());
    for (std::size_t i = 0; i < table.fields.size(); ++i) {
        if (!TakeField(layout, table.fields[i], *names_page, given, layout.fields[i], error)) return false;
    }
    return CheckNamesApart(layout, error);
}

}  // namespace dbfmt_cli
