#include "conversion_plan.h"

#include <algorithm>
#include <string_view>

#include "common/problems.h"
#include "common/shown_text.h"
#include "encodings/text_decoding.h"
#include "layout/types/field_types.h"
#include "output/dbase_size.h"

namespace dbfmt_cli {

namespace {

// Field i as the dBASE descriptor holds it: the length that the writer
// gives the table's width, and a number field's decimal count (one byte of
// the descriptor); its name as the user wrote it.
// A number field whose numbers no size holds as the table holds them
// (notes.no_size_holds) is given unsized, so that its values choose its
// layout again.
FieldSpec DescriptorLayout(const dbfmt::WideTable& table, int i, const CodePage* encoding,
                           const TableNotes& notes) {
    FieldSpec field;
    field.name = DecodeToUtf8(encoding, table.fieldNames[i]);
    field.type = table.fieldTypes[i];
    const bool numeric = field.type == 'N' || field.type == 'F';
    field.width = DbaseFieldLength(table.fieldWidths[i]);
    field.decimals = numeric ? table.fieldDecimals[i] & 0xFFu : 0;
    field.pinned = numeric || field.type == 'C';  // the --schema value gives their sizes
    const auto index = static_cast<std::size_t>(i);
    if (index < notes.no_size_holds.size() && !notes.no_size_holds[index].empty()) field.pinned = false;
    return field;
}

// The layout as --schema pins it, which writes the same three files: a
// text field that held values longer than the dBASE field's 254 bytes
// keeps the text files' width, C(300), whose values the dBASE field cuts
// as the run did.
std::vector<FieldSpec> PinnedLayout(const dbfmt::WideTable& table, std::vector<FieldSpec> layout) {
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const unsigned text_width = table.fieldWidths[i];
        if (layout[i].type == 'C' && text_width > layout[i].width) layout[i].width = text_width;
    }
    return layout;
}

// The warnings about field i, with what they say after "field NAME", and
// why no --schema size holds its numbers.
std::string WarningsOf(std::size_t i, const TableNotes& notes) {
    std::string found;
    for (const Warning& warning : notes.warnings) {
        if (warning.field != i) continue;
        std::string_view rest = std::string_view(warning.text).substr(warning.detail);
        if (!rest.empty() && rest[0] == ':') rest.remove_prefix(1);
        found += (found.empty() ? "" : ";") + std::string(rest);
    }
    if (i < notes.no_size_holds.size() && !notes.no_size_holds[i].empty())
        found += (found.empty() ? " " : "; ") + notes.no_size_holds[i];
    return found;
}

// text as the plan shows it (ShownText: the plan's own line ends are the
// only ones it holds), padded to width columns.
std::string Padded(std::string_view text, std::size_t width) {
    std::string shown = ShownText(text);
    const std::size_t columns = ShownColumns(text);
    if (columns < width) shown.append(width - columns, ' ');
    return shown;
}

}  // namespace

std::string DescribePlan(const dbfmt::WideTable& table, const TableNotes& notes, const CodePage* encoding) {
    std::vector<FieldSpec> layout;
    std::vector<std::string> dbase_names(table.fieldCount);
    std::size_t name_width = 5;
    for (int i = 0; i < table.fieldCount; ++i) {
        layout.push_back(DescriptorLayout(table, i, encoding, notes));
        dbase_names[i] = DecodeToUtf8(
            encoding, static_cast<std::size_t>(i) < notes.dbase_names.size() ? notes.dbase_names[i] : "");
        const std::string& name = layout.back().name;
        name_width = std::max({name_width, name.size(), ShownColumns(name)});
    }
    std::string plan =
        Padded("field", name_width) + "  dBASE name  type  width  decimals  missing  warnings\n";
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const FieldSpec& field = layout[i];
        const long missing = i < notes.missing.size() ? notes.missing[i] : 0;
        plan += Padded(field.name, name_width) + "  " + Padded(dbase_names[i], 10) + "  " +
                Padded(std::string(1, field.type), 4) + "  " + Padded(std::to_string(field.width), 5) + "  " +
                Padded(std::to_string(field.decimals), 8) + "  " + Padded(std::to_string(missing), 7);
        plan += " " + ShownText(WarningsOf(i, notes));
        plan.erase(plan.find_last_not_of(' ') + 1);
        plan += "\n";
    }
    return plan + "--schema " + ShownText(ShellQuoted(SchemaText(PinnedLayout(table, layout)))) + "\n";
}

}  // namespace dbfmt_cli
