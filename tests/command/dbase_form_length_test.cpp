// The characters a number takes in the dBASE file at the 15 digits the
// table keeps: named cases, and a sweep beside the form printf's %.14e and
// %.15g give (the command reads the digits with std::to_chars).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "rows/pinned_values.h"

namespace dbfmt_cli {
namespace {

// The dBASE form's length from printf's texts: the point form of the
// 15-digit number, without the 0 before the point of one below 1 and
// without a point that no digit follows; its %.15g text past 254.
std::size_t ReferenceLength(double value) {
    if (!std::isfinite(value)) return 0;
    if (value == 0) return std::signbit(value) ? 2 : 1;
    char scientific[40];
    std::snprintf(scientific, sizeof scientific, "%.14e", value);
    const bool negative = scientific[0] == '-';
    const char* e = std::strchr(scientific, 'e');
    const long exponent = std::strtol(e + 1, nullptr, 10);
    long digits = 0, last = 0;
    for (const char* c = scientific; c < e; ++c) {
        if (*c >= '0' && *c <= '9' && (++digits, *c != '0')) last = digits;
    }
    const long decimals = std::max(last - 1 - exponent, 0L);
    const long whole = exponent >= 0 ? exponent + 1 : 1;
    const long sign = negative ? 1 : 0;
    if (sign + whole + 1 + decimals > 254) {
        char stored[40];
        return static_cast<std::size_t>(std::snprintf(stored, sizeof stored, "%.15g", value));
    }
    if (exponent < 0) return static_cast<std::size_t>(sign + 1 + decimals);
    return static_cast<std::size_t>(sign + whole + (decimals > 0 ? 1 + decimals : 0));
}

TEST(DbaseFormLength, NamedNumbers) {
    const struct {
        double value;
        std::size_t length;
    } cases[] = {
        {0.5, 2},
        {-0.25, 4},
        {12.0, 2},
        {-12.5, 5},
        {1e20, 21},
        {1.5e-7, 9},
        {1e300, 6},
        {-0.0, 2},
        {0.0, 1},
        {99999.0, 5},
        {1234567890123456789.0, 19},
        {1.0 / 3.0, 16},
        {std::numeric_limits<double>::infinity(), 0},
        {std::nan(""), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(DbaseFormLength(c.value), c.length) << c.value;
}

TEST(DbaseFormLength, AsPrintfGivesTheDigits) {
    std::mt19937_64 random(3);
    std::uniform_int_distribution<int> exponent(-30, 30);
    std::uniform_int_distribution<long long> mantissa(-99999999999999999, 99999999999999999);
    for (int i = 0; i < 100000; ++i) {
        const double decimal = static_cast<double>(mantissa(random)) * std::pow(10.0, exponent(random));
        ASSERT_EQ(DbaseFormLength(decimal), ReferenceLength(decimal)) << decimal;
        const std::uint64_t bits = random();
        double any = 0;
        std::memcpy(&any, &bits, sizeof any);
        ASSERT_EQ(DbaseFormLength(any), ReferenceLength(any)) << any;
    }
}

}  // namespace
}  // namespace dbfmt_cli
