// The distances and lists behind the command's suggestions: an unknown
// option's nearest one, a missing column's header names nearest first.
#include "common/nearest_names.h"

#include <gtest/gtest.h>

namespace dbfmt_cli {
namespace {

TEST(EditDistance, CountsEachKindOfEdit) {
    const struct {
        const char* a;
        const char* b;
        std::size_t distance;
    } cases[] = {
        {"", "", 0},
        {"", "abc", 3},
        {"abc", "", 3},
        {"--dfb", "--dbf", 1},  // two neighbours swapped: one edit
        {"--db", "--dbf", 1},
        {"--dbff", "--dbf", 1},
        {"--dxf", "--dbf", 1},
        {"QTY", "qty", 0},  // letters in either case
        {"ca", "abc", 3},   // a swap is not edited again
        {"kitten", "sitting", 3},
        {"delimeter", "delimiter", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EditDistance(c.a, c.b), c.distance) << c.a << " " << c.b;
        EXPECT_EQ(EditDistance(c.b, c.a), c.distance) << c.b << " " << c.a;
    }
}

TEST(NearEnough, AllowsMoreEditsInLongerWords) {
    EXPECT_TRUE(NearEnough("--dfb", "--dbf"));
    EXPECT_FALSE(NearEnough("--xls", "--csv"));  // two edits in a short word
    EXPECT_TRUE(NearEnough("--skiplines", "--skip-lines"));
    EXPECT_TRUE(NearEnough("--input-encodng", "--input-encoding"));
    EXPECT_FALSE(NearEnough("--quiet", "--select"));
}

TEST(NearestList, NearestFirstEachOnceAndCutShort) {
    const std::vector<std::string> names = {"NAME", "QTY", "PRICE", "NAME"};
    EXPECT_EQ(NearestList("QTI", names), "QTY, NAME and PRICE");
    EXPECT_EQ(NearestList("x", {"A"}), "A");
    EXPECT_EQ(NearestList("x", {}), "");
    // Names as near keep their order; past the limit the rest are counted.
    EXPECT_EQ(NearestList("zz", {"aaaa", "bbbb", "cccc", "dddd"}, 13), "aaaa, bbbb and 2 more");
    // A name too long for a message line is counted, not shown.
    const std::string long_name(61, 'x');
    EXPECT_EQ(NearestList("x", {long_name, "B"}), "B and 1 more");
    EXPECT_EQ(NearestList("x", {long_name}), "1 name");
}

}  // namespace
}  // namespace dbfmt_cli
