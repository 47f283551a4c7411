// The names the dBASE descriptors hold: each field's name cut to the
// descriptor's bytes, and made unique where cuts (or case alone) would
// make two equal, as readers compare them without regard to case.
#include <algorithm>
#include <cstring>
#include <set>

#include "common/warning_lines.h"
#include "encodings/code_pages.h"
#include "encodings/text_decoding.h"
#include "encodings/text_forms.h"
#include "layout/layout.h"

namespace dbfmt_cli {

namespace {

// The bytes a descriptor keeps of a name: a time field's name is followed
// by TM9, which takes three of the ten.
std::size_t NameRoom(char type) { return type == 'T' ? 7 : 10; }
const char* NameEnding(char type) { return type == 'T' ? "TM9" : ""; }

// cut_page: the page whose whole characters a cut keeps; null: any byte.
std::size_t KeptBytes(const std::string& name, std::size_t limit, const CodePage* cut_page) {
    return cut_page != nullptr ? WholeCharacterCut(cut_page, name, limit) : std::min(limit, name.size());
}

// The cut name with "_N" in place of its last bytes where it has no room
// for it, never ending inside a character: temperat_1, tempera_10.
std::string SuffixedName(const std::string& name, char type, const CodePage* cut_page, std::size_t number) {
    const std::string suffix = "_" + std::to_string(number);
    const std::size_t room = NameRoom(type) - suffix.size();
    return name.substr(0, KeptBytes(name, room, cut_page)) + suffix + NameEnding(type);
}

// Whether field i's dBASE name is its own name: whole, or whole followed
// by the TM9 of a time field (a time field named ARRIVALTM9 holds it too).
bool KeepsOwnName(const FieldSpec& field, const std::string& dbase_name) {
    return dbase_name == field.encoded_name || dbase_name == field.encoded_name + NameEnding(field.type);
}

// Which of two fields of one dBASE name keeps it: a name given by
// --rename, then a name that the descriptor holds whole (so that a cut
// name never takes the label of another column's data), then the first
// in column order.
int NameRank(const Header& header, const std::vector<std::string>& names, std::size_t i) {
    if (header.Renamed(i)) return 0;
    return KeepsOwnName(header.fields[i], names[i]) ? 1 : 2;
}

// Which fields keep their cut name: every one named by --rename, and of
// the others the one of each name that ranks first.
std::vector<bool> KeptNames(const Header& header, const std::vector<std::string>& names,
                            const std::vector<std::string>& upper) {
    std::vector<bool> keeps(upper.size(), true);
    for (std::size_t i = 0; i < upper.size(); ++i) {
        const int rank = NameRank(header, names, i);
        if (rank == 0) continue;
        for (std::size_t j = 0; j < upper.size() && keeps[i]; ++j) {
            if (j == i || upper[j] != upper[i]) continue;
            const int other = NameRank(header, names, j);
            if (other < rank || (other == rank && j < i)) keeps[i] = false;
        }
    }
    return keeps;
}

// Two names given by --rename that the dBASE file would hold as one.
// names are in the output code page; page shows them in UTF-8.
bool CheckGivenNames(const InputText& input, const Header& header, const std::vector<std::string>& names,
                     const std::vector<std::string>& upper, const CodePage* page, Problems& problems) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (!header.Renamed(i) || !header.Renamed(j) || upper[j] != upper[i]) continue;
            problems.Add(Where(input, header.cell_lines[i], header.ColumnNumber(i)) + "fields " +
                         header.fields[j].name + " (column " + std::to_string(header.ColumnNumber(j)) +
                         ") and " + header.fields[i].name + " (column " +
                         std::to_string(header.ColumnNumber(i)) + "), both named by --rename, would share " +
                         "the dBASE name " + DecodeToUtf8(page, names[i]) +
                         ", which keeps 10 bytes of a name (7 and TM9 for a time); give one of them " +
                         "a shorter name with --rename OLD=NEW");
        }
    }
    return problems.messages.empty();
}

// One warning for every name the dBASE file holds other than the field's
// own: those cut and those made unique.
std::string NamesWarning(const Header& header, const std::vector<std::string>& names, const CodePage* page,
                         bool made) {
    std::vector<std::string> changed;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const FieldSpec& field = header.fields[i];
        if (KeepsOwnName(field, names[i])) continue;
        changed.push_back(Excerpt(field.name, kShownNameMax) + " -> " + DecodeToUtf8(page, names[i]));
    }
    if (changed.empty()) return {};
    const std::string head = std::string("dBASE names keep 10 bytes (a time field's 7, then TM9)") +
                             (made ? ", and each is made unique with _1, _2, ..." : "") + ": ";
    const std::string tail = "; give --rename OLD=NEW to choose other names";
    // A line of every name of a wide table would fill the screen: the
    // plan gives each field's dBASE name.
    const std::size_t used = std::strlen(kWarningPrefix) + head.size() + tail.size();
    return head +
           CappedList(changed, kMessageLineMax > used ? kMessageLineMax - used : 0, ", ",
                      " (--plan lists every dBASE name)") +
           tail;
}

}  // namespace

std::string DbaseNameKey(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

std::string DbaseName(const std::string& name, char type, const CodePage* cut_page) {
    return name.substr(0, KeptBytes(name, NameRoom(type), cut_page)) + NameEnding(type);
}

// Each field gets its cut name; where two would share one, the one that
// ranks first keeps it (NameRank) and the others get it with a suffix,
// skipping the names other fields keep, so that the names are the same
// on every run.
bool SettleDbaseNames(const InputText& input, const ConversionOptions& options, const Header& header,
                      Problems& problems, TableNotes& notes) {
    const CodePage* cut_page = options.encoding != nullptr ? options.encoding : FindCodePage("utf-8");
    const std::vector<FieldSpec>& fields = header.fields;
    std::vector<std::string> names, upper;
    for (const FieldSpec& field : fields) {
        if (options.encoding == nullptr) {
            notes.text_bytes = Together(notes.text_bytes, ClassifyText(field.encoded_name));
            notes.wide_characters.Take(field.encoded_name);
        }
        names.push_back(DbaseName(field.encoded_name, field.type, cut_page));
        upper.push_back(DbaseNameKey(names.back()));
    }
    if (!CheckGivenNames(input, header, names, upper, options.encoding, problems)) return false;
    const std::vector<bool> keeps = KeptNames(header, names, upper);
    std::set<std::string> taken;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (keeps[i]) taken.insert(upper[i]);
    }
    bool made = false;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (keeps[i]) continue;
        const std::string cut =
            names[i].substr(0, names[i].size() - std::char_traits<char>::length(NameEnding(fields[i].type)));
        for (std::size_t number = 1;; ++number) {
            std::string candidate = SuffixedName(cut, fields[i].type, cut_page, number);
            if (taken.insert(DbaseNameKey(candidate)).second) {
                names[i] = std::move(candidate);
                break;
            }
        }
        made = true;
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (names[i] != DbaseName(fields[i].encoded_name, fields[i].type, nullptr)) notes.names_differ = true;
    }
    std::string warning = NamesWarning(header, names, options.encoding, made);
    if (!warning.empty()) notes.Warn(std::move(warning));
    notes.dbase_names = std::move(names);
    return true;
}

}  // namespace dbfmt_cli
