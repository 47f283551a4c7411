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

// With a warning where byte 29 and the .cpg file both name a page and
// the two differ (and --input-encoding, which wins over both, is not
// given: warn).
DeclaredCodePage DeclaredPage(const InputText& input, const DbaseLayout& layout, bool warn,
                              TableNotes& notes) {
    const DeclaredCodePage declared = DbaseDeclaredPage(layout.language_driver, input.code_page_file);
    if (warn && declared.byte_page != nullptr && declared.file_page != nullptr &&
        declared.byte_page != declared.file_page)
        notes.Warn(input.name + ": " + declared.byte_from + " says " + declared.byte_page->name + ", " +
                   declared.file_from + " says " + declared.file_page->name + ": the texts are read as " +
                   declared.byte_page->name + "; give --input-encoding " + declared.file_page->name +
                   " to read them as " + declared.file_from + " says");
    return declared;
}

void ChoosePage(const InputText& input, const CodePage* input_encoding, DbaseInput& dbase,
                TableNotes& notes) {
    const DeclaredCodePage declared = DeclaredPage(input, dbase.layout, input_encoding == nullptr, notes);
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

DeclaredCodePage DbaseDeclaredPage(unsigned char language_driver, const SideFile& cpg) {
    DeclaredCodePage declared;
    const char* name = DbaseCodePageName(language_driver);
    if (name != nullptr) {
        declared.byte_page = FindCodePage(name);
        declared.byte_from = "byte 29 (" + HexByte(language_driver) + ")";
    }
    const std::string byte_said =
        "byte 29 is " + HexByte(language_driver) +
        (language_driver == 0 || name != nullptr ? "" : ", which names no code page dbfmt knows");
    std::string file_said = cpg.names.empty() ? std::string() : "there is no " + cpg.names[0];
    if (cpg.Found()) {
        declared.file_page = FindCodePage(CodePageFileText(cpg));
        declared.file_from = cpg.path;
        file_said = cpg.path + " says " + Quoted(DbaseShownBytes(CodePageFileText(cpg))) +
                    ", which names no code page dbfmt knows";
    } else if (!cpg.error.empty()) {
        file_said = cpg.path + " cannot be read (" + cpg.error + ")";
    }
    if (declared.byte_page != nullptr) {
        declared.page = declared.byte_page;
        declared.from = declared.byte_from;
    } else if (declared.file_page != nullptr) {
        declared.page = declared.file_page;
        declared.from = declared.file_from;
    } else {
        declared.absent = byte_said + (file_said.empty() ? "" : ", and " + file_said);
    }
    return declared;
}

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
