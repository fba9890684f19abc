/*
 * Runs a table of operand pairs through Saturating::Add and Saturating::Mul and checks that a
 * result beyond the range stops at the nearest end of the type. Each pair is tried with 64-bit
 * operands, then again with the first one narrowed to int32_t where it fits.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/Saturating.h"

namespace {

using game::Saturating;
constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();

TEST(SaturatingTest, SumsAndProductsStopAtTheEndsOfTheirType) {
    struct Case {
        int64_t a, b;
        int64_t sum32, product32;  // as int32_t
        int64_t sum64, product64;  // as int64_t
    };
    const Case cases[] = {
        {2, 3, 5, 6, 5, 6},
        {kMax32, 1, kMax32, kMax32, int64_t{kMax32} + 1, kMax32},
        {kMax32, kMax32, kMax32, kMax32, int64_t{kMax32} * 2, int64_t{kMax32} * kMax32},
        {kMin32, -1, kMin32, kMax32, int64_t{kMin32} - 1, -int64_t{kMin32}},
        {kMax32, -5, kMax32 - 5, kMin32, kMax32 - 5, -5 * int64_t{kMax32}},
        {kMax64, 1, 0, 0, kMax64, kMax64},
        {kMax64, kMax64, 0, 0, kMax64, kMax64},
        {kMin64, -1, 0, 0, kMin64, kMax64},
        {kMax64, -3, 0, 0, kMax64 - 3, kMin64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " and " + std::to_string(c.b));
        EXPECT_EQ(Saturating::Add(c.a, c.b), c.sum64);
        EXPECT_EQ(Saturating::Mul(c.a, c.b), c.product64);
        // Narrowing would change such a value, so these rows end here and the 0 in their 32-bit
        // columns is not compared.
        if (c.a < kMin32 || c.a > kMax32) continue;
        const auto a32 = static_cast<int32_t>(c.a);
        EXPECT_EQ(Saturating::Add(a32, c.b), c.sum32) << "a wider addend";
        // kMin32 times -1 is 2147483648, one above kMax32, so it stops at kMax32.
        EXPECT_EQ(Saturating::Mul(a32, c.b), c.product32);
    }
    static_assert(Saturating::Add(kMax32, 1) == kMax32, "usable in constant expressions");
}

}  // namespace
