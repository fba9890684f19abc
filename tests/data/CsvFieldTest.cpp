/*
 * Pins down how a CSV line is split and how its fields become numbers. Compile-time checks first
 * reject calls whose result would outlive the text; the run-time tests then cover empty fields,
 * strict integers and bounded floats. Parsing reports bad input by throwing, so a caller never
 * gets a substitute value.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "data/CsvField.h"

namespace {

using game::CsvField;

// Fields and trimmed fields point into the line; a line that is a temporary would
// leave them pointing at freed memory, so such calls must not compile.
template <class Arg>
concept Splittable = requires(Arg&& a) { CsvField::Split(static_cast<Arg&&>(a)); };
template <class Arg>
concept Trimmable = requires(Arg&& a) { CsvField::Trim(static_cast<Arg&&>(a)); };

static_assert(!Splittable<std::string>, "a temporary line must not be split");
static_assert(!Trimmable<std::string>, "a temporary field must not be trimmed");
// Named strings and literals outlive the call, so they are accepted.
static_assert(Splittable<const std::string&> && Splittable<std::string&> && Splittable<const char (&)[4]>);
// A temporary string_view is fine, because it owns no text that could be freed with it.
static_assert(Trimmable<const std::string&> && Trimmable<std::string_view>);

TEST(CsvFieldTest, SplitKeepsEmptyFieldsAndPointsIntoTheLine) {
    const std::string line = "a,,b,";
    const CsvField::Fields f = CsvField::Split(line);
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(f[0], "a");
    EXPECT_EQ(f[1], "");
    EXPECT_EQ(f[2], "b");
    EXPECT_EQ(f[3], "");
    // "b" sits at offset 3 of "a,,b,"; equal addresses prove that the field is a view and not a
    // copy.
    EXPECT_EQ(f[2].data(), line.data() + 3);
    EXPECT_THROW(CsvField::At(f, 4), std::runtime_error);
}

TEST(CsvFieldTest, IntegersAreStrictAndNamedWhenOutOfRange) {
    struct Case {
        const char* text;
        bool ok;
        int64_t value;
    };
    // Blanks around the number and one leading plus are allowed, anything else left over is an
    // error. 9223372036854775808 is one past INT64_MAX.
    const Case cases[] = {
        {"0", true, 0},
        {" +12\t", true, 12},
        {"-5", true, -5},
        {"9223372036854775807", true, INT64_MAX},
        {"-9223372036854775808", true, INT64_MIN},
        {"9223372036854775808", false, 0},
        {"", false, 0},
        {"+", false, 0},
        {"1.5", false, 0},
        {"12a", false, 0},
        {"1 2", false, 0},
        {"0x10", false, 0},
        {"++1", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.ok) EXPECT_EQ(CsvField::Integer<int64_t>(c.text), c.value);
        else EXPECT_ANY_THROW(CsvField::Integer<int64_t>(c.text));
    }
    // One past INT32_MAX: the range of the requested type counts, not that of int64_t.
    EXPECT_THROW(CsvField::Integer<int32_t>("2147483648"), std::out_of_range);
    EXPECT_THROW(CsvField::IntegerIn<int32_t>("13", 1, 12, "month"), std::out_of_range);
}

TEST(CsvFieldTest, FloatsMustBeFiniteAndInRange) {
    EXPECT_FLOAT_EQ(CsvField::FloatIn(" 0.25", 0.0f, 1.0f, "volume"), 0.25f);
    // NaN compares false with both bounds, so a check for "below or above" alone would let it
    // through.
    for (const char* bad : {"nan", "inf", "-0.1", "1.01", "1e40", "", "0.5x"}) {
        SCOPED_TRACE(bad);
        EXPECT_ANY_THROW(CsvField::FloatIn(bad, 0.0f, 1.0f, "volume"));
    }
    // Exact equality, so Format must write enough digits to get the same float back.
    for (float v : {0.0f, 1.0f, 0.1f, 0.3333333f}) EXPECT_EQ(CsvField::FloatIn(CsvField::Format(v), 0.0f, 1.0f, "v"), v);
}

}  // namespace
