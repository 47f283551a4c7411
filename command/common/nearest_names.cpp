/*
 * Ranks known names by how few edits part them from a given word, and words the ranking for a
 * message. EditDistance does the measuring: NearEnough holds its result against an allowance that
 * grows with the given word, while NearestFirst sorts by it and NearestList cuts that order to
 * length.
 */
#include "common/nearest_names.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace dbfmt_cli {

namespace {

// Only ASCII letters fold; other bytes compare as they are, so a two-byte UTF-8 letter typed as a
// plain one costs two edits.
char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::size_t EditDistance(std::string_view a, std::string_view b) {
    // Three rows of the table of distances between prefixes: a swap looks
    // two rows back.
    std::vector<std::size_t> before(b.size() + 1), last(b.size() + 1), row(b.size() + 1);
    // The row for an empty prefix of a: reaching j characters of b takes j insertions.
    std::iota(last.begin(), last.end(), std::size_t{0});
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const bool same = Folded(a[i - 1]) == Folded(b[j - 1]);
            row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + (same ? 0 : 1)});
            // For "--dfb" and "--dbf" the last two characters cross-match, so the distance is that
            // of "--d" to "--d", 0, plus 1; replacements alone would give 2.
            if (i > 1 && j > 1 && Folded(a[i - 1]) == Folded(b[j - 2]) &&
                Folded(a[i - 2]) == Folded(b[j - 1]))
                row[j] = std::min(row[j], before[j - 2] + 1);
        }
        // After both swaps last holds the row just filled and before the one above it; the oldest
        // becomes scratch. The answer is therefore read from last, which also holds for an empty
        // a.
        before.swap(last);
        last.swap(row);
    }
    return last[b.size()];
}

bool NearEnough(std::string_view given, std::string_view name) {
    // Up to 5 bytes allow one edit, 6 to 8 two, 9 or more three.
    const std::size_t allowed = std::max<std::size_t>(1, std::min<std::size_t>(3, given.size() / 3));
    return EditDistance(given, name) <= allowed;
}

std::vector<std::string> NearestFirst(std::string_view given, const std::vector<std::string>& names) {
    std::vector<std::pair<std::size_t, std::string>> ranked;
    for (const std::string& name : names) {
        // Only exact repeats are dropped: "qty" and "QTY" both stay, at equal distance.
        const bool seen = std::any_of(ranked.begin(), ranked.end(),
                                      [&name](const auto& earlier) { return earlier.second == name; });
        if (!seen) ranked.emplace_back(EditDistance(given, name), name);
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> nearest;
    for (auto& entry : ranked) nearest.push_back(std::move(entry.second));
    return nearest;
}

std::string NearestList(std::string_view given, const std::vector<std::string>& names, std::size_t limit) {
    // A name too long for a message line is counted among the rest, not shown.
    constexpr std::size_t kLongestShown = 60;
    std::vector<std::string> shown;
    std::size_t length = 0;
    std::size_t rest = 0;
    bool full = false;  // once one name passes limit, the farther ones are counted too
    for (std::string& name : NearestFirst(given, names)) {
        full = full || length + name.size() + 2 > limit;
        if (full || name.size() > kLongestShown) {
            ++rest;
            continue;
        }
        length += name.size() + 2;
        shown.push_back(std::move(name));
    }
    std::string list;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // The last name takes "and" only when nothing is left to count, else the count takes it:
        // "A, B and 2 more".
        const bool last = i + 1 == shown.size() && rest == 0;
        list += (i == 0 ? "" : last ? " and " : ", ") + shown[i];
    }
    if (rest > 0)
        list += shown.empty() ? std::to_string(rest) + (rest == 1 ? " name" : " names")
                              : " and " + std::to_string(rest) + " more";
    return list;
}

}  // namespace dbfmt_cli
