#include "input/dbase/dbase_input.h"

namespace dbfmt_cli {

namespace {

// The .cpg file's text without the blanks and line end around it.
std::string_view CodePageFileText(const SideFile& file) {
    std::string_view text = file.bytes;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

struct Declared {
    const CodePage* page = nullptr;
    std::string from;    // "byte 29 (0x02)" or "old.cpg"
    std::string absent;  // without a page, what was found instead
};

// Byte 29, else the .cpg file, with a warning where both name a page
// and the two differ (and --input-encoding, which wins over both, is not
// given: warn).
Declared DeclaredPage(const InputText& input, const DbaseLayout& layout, bool warn, TableNotes& notes) {
    Declared byte, file;
    const unsigned char driver = layout.language_driver;
    const char* name = DbaseCodePageName(driver);
    if (name != nullptr) {
        byte.page = FindCodePage(name);
        byte.from = "byte 29 (" + HexByte(driver) + ")";
    }
    const std::string byte_said =
        "byte 29 is " + HexByte(driver) +
        (driver == 0 || name != nullptr ? "" : ", which names no code page dbfmt knows");
    const SideFile& cpg = input.code_page_file;
    std::string file_said = cpg.names.empty() ? std::string() : "there is no " + cpg.names[0];
    if (cpg.Found()) {
        file.page = FindCodePage(CodePageFileText(cpg));
        file.from = cpg.path;
        file_said = cpg.path + " says " + Quoted(DbaseShownBytes(CodePageFileText(cpg))) +
                    ", which names no code page dbfmt knows";
    } else if (!cpg.error.empty()) {
        file_said = cpg.path + " cannot be read (" + cpg.error + ")";
    }
    if (warn && byte.page != nullptr && file.page != nullptr && byte.page != file.page)
        notes.Warn(input.name + ": " + byte.from + " says " + byte.page->name + ", " + file.from + " says " +
                   file.page->name + ": the texts are read as " + byte.page->name +
                   "; give --input-encoding " + file.page->name + " to read them as " + file.from + " says");
    if (byte.page != nullptr) return byte;
    if (file.page != nullptr) return file;
    Declared none;
    none.absent = byte_said + (file_said.empty() ? "" : ", and " + file_said);
    return none;
}

void ChoosePage(const InputText& input, const CodePage* input_encoding, DbaseInput& dbase,
                TableNotes& notes) {
    const Declared declared = DeclaredPage(input, dbase.layout, input_encoding == nullptr, notes);
    if (input_encoding == nullptr) {
        dbase.page = declared.page;
        dbase.page_from = declared.page != nullptr ? declared.from : declared.absent;
        return;
    }
    if (declared.page != nullptr && declared.page != input_encoding)
        notes.Warn(input.name + ": the texts are read as " + input_encoding->name +
                   " (--input-encoding), but " + declared.from + " says " + declared.page->name +
                   "; leave --input-encoding out to read them as " + declared.page->name);
    dbase.page = input_encoding;
    dbase.page_from = "--input-encoding";
}

std::string VersionText(const DbaseLayout& layout) {
    return std::string(layout.version_name) + " (version byte " + HexByte(layout.version) + ")";
}

}  // namespace

bool OpenDbaseInput(const InputText& input, const CodePage* input_encoding, DbaseInput& dbase,
                    Problems& problems, TableNotes& notes) {
    std::vector<DbaseWarning> warnings;
    DbaseError error;
    if (!ReadDbaseLayout(input.text, dbase.layout, warnings, error)) {
        // A wrong version byte, or too few bytes: maybe no table at all.
        const bool no_table = error.offset == 0 || input.text.size() < 32;
        problems.Add(input.name + ", byte " + std::to_string(error.offset) + ": " + error.message +
                     (no_table ? "; is it a dBASE table? (give --from csv to read a CSV file of this name)"
                               : std::string()));
        return false;
    }
    for (const DbaseWarning& warning : warnings) notes.Warn(DbaseWarningText(input, warning));
    if (input.cut_after_table)
        notes.Warn(DbaseWarningText(
            input, {input.text.size(),
                    "standard input goes on past the records its header counts and the byte after them; the "
                    "rest is not read"}));
    ChoosePage(input, input_encoding, dbase, notes);
    DbaseInputFacts& facts = notes.dbase;
    facts.read = true;
    facts.version = VersionText(dbase.layout);
    if (input.memo_file.Found()) facts.memo_file = input.memo_file.path;
    if (dbase.page != nullptr) {
        facts.code_page = dbase.page->name;
        facts.code_page_from = dbase.page_from;
    }
    return true;
}

std::string DbaseWarningText(const InputText& input, const DbaseWarning& warning) {
    return (warning.in_memo_file ? input.memo_file.path : input.name) + ", byte " +
           std::to_string(warning.offset) + ": " + warning.message + " (--strict refuses such a table)";
}

std::string UnreadByteProblem(const DbaseInput& dbase, unsigned char byte) {
    const std::string shown = "byte " + HexByte(byte);
    if (dbase.page == nullptr)
        return shown + " is no ASCII character, and the table names no code page (" + dbase.page_from +
               "); give --input-encoding with the code page of its texts, such as cp850 (DOS) or cp1252 "
               "(Windows)";
    if (dbase.page->utf8)
        return shown + " is not UTF-8 text, as " + dbase.page_from +
               " says the texts are; give --input-encoding with the code page they are written in, such as "
               "cp1252";
    return shown + " is no character of code page " + dbase.page->name + " (" + dbase.page_from +
           "); is the table in another code page? (--input-encoding)";
}

}  // namespace dbfmt_cli
