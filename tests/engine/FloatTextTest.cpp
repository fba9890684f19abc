/*
 * Runs FloatText::CLibrary and the standard std::to_chars and std::from_chars on the same inputs
 * and compares the results. Std and C turn a value into text, one through each implementation. The
 * tests then compare values read back, exact text, error codes and the position where parsing
 * stopped.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "engine/FloatText.h"

// The C library forms stand in for the standard ones on the browser build: they must
// give the same text and the same values, and refuse the same input.
namespace {

using eng::FloatText;

// to_chars writes no terminating null, so the string is built from the pointer pair. A failure
// becomes "?", which is not the text of any number.
template <class Real>
std::string Std(Real v) {
    char text[64];
    auto [end, ec] = std::to_chars(text, text + sizeof(text), v);
    return ec == std::errc() ? std::string(text, end) : "?";
}

template <class Real>
std::string C(Real v) {
    char text[64];
    auto [end, ec] = FloatText::CLibrary::ToChars(text, text + sizeof(text), v);
    return ec == std::errc() ? std::string(text, end) : "?";
}

TEST(FloatText, ShortestTextReadsBackAsTheSameValueAndMatchesTheStandardOnesValue) {
    const float floats[] = {0.0f, -0.0f, 1.0f, 0.1f, 1.0f / 3.0f, 123456.79f, 1e-7f, 3.4028235e38f,
                            std::numeric_limits<float>::denorm_min(), -2.5f, 0.96f, 16.666666f};
    for (float v : floats) {
        const std::string c = C(v);
        float back = 0.0f;
        FloatText::CLibrary::FromChars(c.data(), c.data() + c.size(), back);
        EXPECT_EQ(back, v) << c;
        // Comparing with == treats 0.0f and -0.0f as equal; comparing the bits also catches a lost
        // sign.
        EXPECT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(v)) << c;
        // The digits may be spelt differently (1e-07 against 1e-07f forms), never more of them.
        float fromStd = 0.0f;
        const std::string s = Std(v);
        std::from_chars(s.data(), s.data() + s.size(), fromStd);
        EXPECT_EQ(fromStd, back) << s << " vs " << c;
    }
    // -4.9e-324 lies at the very bottom of the double range, where the value rounds to the
    // smallest subnormal.
    const double doubles[] = {0.1, 1.0 / 3.0, 1e300, -4.9e-324, 0.96, 2.0};
    for (double v : doubles) {
        const std::string c = C(v);
        double back = 0.0;
        FloatText::CLibrary::FromChars(c.data(), c.data() + c.size(), back);
        EXPECT_EQ(back, v) << c;
    }
    // Here the text itself must match, including the choice of notation: the shorter form wins and
    // a tie goes to fixed. So 1e7f gives "1e+07", 120000 stays "120000", and 0.001 stays fixed
    // because "1e-03" is just as long.
    for (float v : {0.5f, 100.0f, 1e7f, 1.5e-5f, 120000.0f, 0.001f, -1e10f, 1.25e22f}) EXPECT_EQ(C(v), Std(v));
    EXPECT_EQ(C(std::numeric_limits<float>::infinity()), "inf");
}

TEST(FloatText, FixedFormatMatchesTheStandardOne) {
    const struct {
        double value;
        // Rounding uses the stored binary value: 0.05 is held slightly above 0.05, so one decimal
        // gives "0.1".
        int precision;
    } cases[] = {{3.14159, 1}, {3.14159, 3}, {0.05, 1}, {-2.0, 2}, {1234.5678, 2}, {0.0, 3}};
    for (const auto& c : cases) {
        char a[64], b[64];
        auto [ea, eca] = std::to_chars(a, a + sizeof(a), c.value, std::chars_format::fixed, c.precision);
        auto [eb, ecb] = FloatText::CLibrary::ToChars(b, b + sizeof(b), c.value, std::chars_format::fixed, c.precision);
        ASSERT_EQ(eca, std::errc());
        ASSERT_EQ(ecb, std::errc());
        EXPECT_EQ(std::string(a, ea), std::string(b, eb)) << c.value << " with " << c.precision;
    }
    // "1234.5" needs six characters and only three fit. As with the standard function, the
    // returned pointer is then the end of the buffer.
    char tiny[3];
    auto [end, ec] = FloatText::CLibrary::ToChars(tiny, tiny + sizeof(tiny), 1234.5, std::chars_format::fixed, 1);
    EXPECT_EQ(ec, std::errc::value_too_large);
    EXPECT_EQ(end, tiny + sizeof(tiny));
}

TEST(FloatText, ParsingStopsAndRefusesWhereTheStandardOneDoes) {
    const std::string_view inputs[] = {"1.5",   "-0.25", "  1",  "+1",  "0x10", "abc",   "",     "2.5e3xyz",
                                       "1e999", ".5",    "5.",   "inf", "-nan", "1e-3",  "-",    "7,5"};
    for (std::string_view in : inputs) {
        double a = -1.0, b = -1.0;
        const auto ra = std::from_chars(in.data(), in.data() + in.size(), a);
        const auto rb = FloatText::CLibrary::FromChars(in.data(), in.data() + in.size(), b);
        EXPECT_EQ(ra.ec, rb.ec) << "'" << in << "'";
        // The stop position matters to callers that go on reading: "2.5e3xyz" stops after 5
        // characters, "7,5" after 1, and "0x10" after the 0.
        EXPECT_EQ(ra.ptr - in.data(), rb.ptr - in.data()) << "'" << in << "'";
        // On an error there is no parsed value to compare, and NaN never equals itself.
        if (ra.ec == std::errc() && !std::isnan(a)) {
            EXPECT_EQ(a, b) << "'" << in << "'";
        }
        float fa = -1.0f, fb = -1.0f;
        EXPECT_EQ(std::from_chars(in.data(), in.data() + in.size(), fa).ec,
                  FloatText::CLibrary::FromChars(in.data(), in.data() + in.size(), fb).ec)
            << "'" << in << "' as float";
    }
}

}  // namespace
