/*
 * Turns the collected warnings into the lines to print. WarningLines gathers the later warnings
 * that share a key with the current one, and SummedUp makes one line of a large enough group,
 * handing its examples to CappedList to fit into the space its fixed words leave.
 */
#include "common/warning_lines.h"

#include <cstring>

namespace dbfmt_cli {

namespace {

std::string Counted(std::size_t count, const char* noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// One line for the warnings of one kind, from the first's words.
std::string SummedUp(const std::vector<const Warning*>& group) {
    // The group must not be empty; its first warning gives the wording for the whole line.
    const WarningKind& kind = group.front()->kind;
    std::size_t values = 0;
    std::vector<std::string> examples;
    for (const Warning* warning : group) {
        values += warning->kind.values;
        examples.push_back(warning->kind.example);
    }
    const std::string head = Counted(values, "value") + " in " + Counted(group.size(), "field") + " " +
                             kind.what + " (the first: ";
    const std::string tail = "); --plan tells each field's; " + kind.way_out;
    const std::size_t used = std::strlen(kWarningPrefix) + head.size() + tail.size();
    // Sizes are unsigned, so a plain subtraction would wrap to a huge budget when the fixed words
    // alone pass the limit.
    const std::size_t room = kMessageLineMax > used ? kMessageLineMax - used : 0;
    return head + CappedList(examples, room, "; ", "") + tail;
}

}  // namespace

std::string CappedList(const std::vector<std::string>& items, std::size_t budget,
                       const std::string& separator, const std::string& more) {
    std::string list;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string rest = separator + "and " + std::to_string(items.size() - i) + " more" + more;
        const std::string next = (i == 0 ? "" : separator) + items[i];
        // The last item needs no room for the words of the rest.
        const std::size_t needed = list.size() + next.size() + (i + 1 == items.size() ? 0 : rest.size());
        // The first item goes in whatever its length. With a, b, c, separator ", " and budget 15,
        // b needs 1 + 3 + 12 = 16, giving "a, and 2 more".
        if (i > 0 && needed > budget) return list + rest;
        list += next;
    }
    return list;
}

std::vector<std::string> WarningLines(const std::vector<Warning>& warnings) {
    std::vector<std::string> lines;
    std::vector<bool> done(warnings.size(), false);
    for (std::size_t i = 0; i < warnings.size(); ++i) {
        if (done[i]) continue;
        const std::string& key = warnings[i].kind.key;
        std::vector<const Warning*> group;
        for (std::size_t j = i; j < warnings.size() && !key.empty(); ++j) {
            if (warnings[j].kind.key == key) group.push_back(&warnings[j]);
        }
        // An empty key leaves the group empty, so such a warning is printed as it is.
        if (group.size() < kSummedFrom) {
            lines.push_back(warnings[i].text);
            continue;
        }
        for (std::size_t j = i; j < warnings.size(); ++j) done[j] = done[j] || warnings[j].kind.key == key;
        lines.push_back(SummedUp(group));
    }
    return lines;
}

}  // namespace dbfmt_cli
