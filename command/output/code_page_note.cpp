#include "output/code_page_note.h"

#include <string>
#include <vector>

#include "encodings/code_pages.h"

namespace dbfmt_cli {

namespace {

// The page the input was in: a dBASE table's, or that of --input-encoding.
const CodePage* InputPage(const ConversionOptions& options, const TableNotes& notes) {
    if (!notes.dbase.code_page.empty()) return FindCodePage(notes.dbase.code_page);
    return options.input_encoding;
}

// The first of the input's page and the Windows pages that holds every
// character, or null.
const CodePage* PageHolding(const WideCharacters& characters, const CodePage* input_page) {
    if (input_page != nullptr && !input_page->utf8 && !input_page->input_only &&
        characters.HeldBy(*input_page))
        return input_page;
    for (const char* name : {"cp1252", "cp1250", "cp1251", "cp1253", "cp1254", "cp1257"}) {
        const CodePage* page = FindCodePage(name);
        if (page != nullptr && characters.HeldBy(*page)) return page;
    }
    return nullptr;
}

// The East Asian pages that hold every character, as "--encoding cp932 or
// cp936": which one is the texts' own, the letters alone cannot tell.
std::string EastAsianPagesHolding(const WideCharacters& characters) {
    std::vector<std::string> names;
    for (const char* name : {"cp932", "cp936", "cp949", "cp950"}) {
        if (characters.HeldBy(*FindCodePage(name))) names.push_back(name);
    }
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i)
        list += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return list.empty() ? list : "--encoding " + list;
}

}  // namespace

void NoteUtf8Dbase(const ConversionOptions& options, TableNotes& notes) {
    if (!options.dbase_output || options.encoding != nullptr || notes.text_bytes != TextBytes::kUtf8 ||
        !notes.wide_characters.Any())
        return;
    const CodePage* page = PageHolding(notes.wide_characters, InputPage(options, notes));
    const std::string east_asian =
        page != nullptr ? std::string() : EastAsianPagesHolding(notes.wide_characters);
    const std::string way = page != nullptr ? std::string("--encoding ") + page->name + " holds these texts"
                            : !east_asian.empty() ? east_asian + " holds these texts"
                                                  : std::string("only --encoding utf-8 holds these texts");
    notes.notes.push_back(
        "the dBASE file is UTF-8, as its .cpg says: GDAL and pyshp read it, dbfread with "
        "encoding='utf-8', LibreOffice and Gnumeric show other letters; " +
        way);
}

}  // namespace dbfmt_cli
