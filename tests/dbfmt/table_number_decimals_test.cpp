// A number's decimal count is the lesser of its stored text's decimals and
// the digits after the point of its fraction rendered alone at 12 digits,
// however it is found: the quick proof of most numbers gives what the
// rendering gives, here beside printf's %.12g of the fraction.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "number_reference.h"
#include "platform/platform.h"
#include "table/number_decimals.h"

namespace {

std::size_t ReferenceDecimals(double value) {
    const std::string stored = number_reference::Render(value, 15);
    const dbfmt::NumberText described = dbfmt::DescribeNumberText(stored.c_str(), stored.size());
    if (described.point_form_length != 0) return described.decimals;
    if (described.decimals == 0) return 0;
    double whole = 0;
    const double fraction = std::copysign(std::modf(value, &whole), value);
    if (fraction == 0.0) return 0;
    const std::string rendered = number_reference::Reference(fraction, 12);
    const std::size_t digits = rendered.size() - (rendered[0] == '-' ? 3 : 2);
    return digits < described.decimals ? digits : described.decimals;
}

std::size_t Decimals(double value) {
    char text[dbfmt::platform::kNumberTextMax];
    char scratch[dbfmt::platform::kNumberTextMax];
    const std::size_t length = dbfmt::platform::FormatNumber(value, 15, text);
    return dbfmt::DecimalsOf(value, text, length, dbfmt::DescribeNumberText(text, length), scratch);
}

// The double nearest to mantissa * 10^exponent.
double Decimal(long long mantissa, int exponent) {
    char text[48];
    const int length = std::snprintf(text, sizeof text, "%llde%d", mantissa, exponent);
    double value = 0;
    std::from_chars(text, text + length, value);
    return value;
}

TEST(NumberDecimals, AsTheFractionRenderedAtTwelveDigits) {
    const double inf = std::numeric_limits<double>::infinity();
    const double named[] = {0.0,
                            -0.0,
                            12.0,
                            0.5,
                            -2.75,
                            2207.01,
                            1.0 / 3.0,
                            0.1 + 0.2,
                            99.99,
                            1e-5,
                            0.0001,
                            0.00012345,
                            1e15,
                            1e20,
                            1e-300,
                            9e-282,
                            inf,
                            -inf,
                            std::nan(""),
                            123456789.123,
                            0.1000000000001,
                            1234567890123.5};
    for (const double value : named) EXPECT_EQ(Decimals(value), ReferenceDecimals(value)) << value;
    // Short decimals at every magnitude and count of digits, whose
    // fractions carry binary noise or none, and random bit patterns.
    std::mt19937_64 random(5);
    for (int digits = 1; digits <= 17; ++digits) {
        std::uniform_int_distribution<long long> mantissa(1,
                                                          static_cast<long long>(std::pow(10.0, digits)) - 1);
        for (int exponent = -22; exponent <= 4; ++exponent) {
            for (int i = 0; i < 40; ++i) {
                const long long m = (i % 2 == 0 ? 1 : -1) * mantissa(random);
                const double value = Decimal(m, exponent);
                ASSERT_EQ(Decimals(value), ReferenceDecimals(value)) << m << "e" << exponent;
            }
        }
    }
    for (int i = 0; i < 100000; ++i) {
        const std::uint64_t bits = random();
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        ASSERT_EQ(Decimals(value), ReferenceDecimals(value)) << std::hexfloat << value;
    }
}

}  // namespace
