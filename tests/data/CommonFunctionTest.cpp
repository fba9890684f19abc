/*
 * Checks helpers that need no game scene: full-width number text, digit counting, milliseconds
 * within the minute, a countdown, vibration and the size read from a PNG header. Most tests hold a
 * table of inputs and expected answers and run it through one loop, printing the input on failure.
 * The helpers are static calls, so a registered vibrator or a running count lasts beyond one call,
 * and a test that registers a local object has to unregister it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/CommonFunction.h"
#include "core/Vibrator.h"
#include "engine/Assets.h"

namespace {

using game::CommonFunction;

// Maps each digit to its table entry by c - '0', so '7' takes entry 7. The text may hold only
// digits and dots: a minus sign would give -3, which turns into a huge index.
std::string Full(const std::string& ascii) {
    std::string out;
    for (char c : ascii) out += c == '.' ? "．" : std::string(CommonFunction::m_strZenkaku[static_cast<size_t>(c - '0')]);
    return out;
}

TEST(CommonFunctionTest, ZenkakuTable) {
    struct Case {
        int64_t n;
        int32_t digits;
        bool wide;  // the 64-bit form
        std::string expected;
    };
    // Negative numbers show as zero: -5 at 11 places gives eleven zeros. Padding widens a number
    // but never cuts it.
    const std::vector<Case> cases = {
        {0, 3, false, "０"},           // the 32-bit form never pads a zero
        {0, 3, true, Full("000")},     // the 64-bit form pads it
        {0, 0, true, ""},
        {-5, 11, true, Full("00000000000")},
        {42, 5, false, Full("00042")},
        {42, 5, true, Full("00042")},
        {1234, 11, true, Full("00000001234")},  // the ball pool text
        {15, 0, false, Full("15")},             // a rank
        {123456, 3, false, Full("123456")},     // longer than asked: shown whole
        {9223372036854775807, 0, true, Full("9223372036854775807")},
    };
    for (const Case& c : cases) {
        // The cast selects the 32-bit overload. Rows marked false must therefore hold values that
        // fit in 32 bits.
        const std::string got =
            c.wide ? CommonFunction::Zenkaku(c.n, c.digits) : CommonFunction::Zenkaku(static_cast<int32_t>(c.n), c.digits);
        EXPECT_EQ(got, c.expected) << c.n << " with " << c.digits << (c.wide ? " (64-bit)" : " (32-bit)");
    }
    EXPECT_EQ(CommonFunction::ZenkakuSuuji(7), "７");
    EXPECT_EQ(CommonFunction::ZenkakuSuuji(10), "");
    EXPECT_EQ(CommonFunction::ZenkakuF(3.14159f, 2), Full("3.14"));
    // The float nearest to 0.05 lies slightly above it, so one decimal rounds up to 0.1.
    EXPECT_EQ(CommonFunction::ZenkakuF(0.05f, 1), Full("0.1"));
    EXPECT_EQ(CommonFunction::ZenkakuF(2.0f, 3), Full("2.000"));
}

TEST(CommonFunctionTest, DigitArithmetic) {
    const std::vector<std::pair<int32_t, int32_t>> counts = {
        {0, 1}, {7, 1}, {10, 2}, {99, 2}, {100, 3}, {9999999, 7}, {10000000, 8}, {999999999, 9}, {2147483647, 10},
    };
    for (const auto& [n, digits] : counts) EXPECT_EQ(CommonFunction::ChkDigit(n), digits) << n;

    struct Pick {
        int32_t num, digit, expected;
    };
    // Digits count from 1 at the units, so digit 3 of 4719 is 7. Position 0 and positions past the
    // top digit give 0.
    const std::vector<Pick> picks = {
        {4719, 1, 9}, {4719, 2, 1}, {4719, 3, 7}, {4719, 4, 4}, {4719, 5, 0},
        {2147483647, 10, 2}, {2147483647, 11, 0}, {5, 0, 0},
    };
    for (const Pick& p : picks)
        EXPECT_EQ(CommonFunction::GetPointDigit(p.num, p.digit), p.expected) << p.num << " digit " << p.digit;
}

TEST(CommonFunctionTest, MillisecondsWithinTheMinute) {
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 12;
    t.tm_min = 34;
    t.tm_sec = 56;
    // A negative value lets mktime work out daylight saving for that date.
    t.tm_isdst = -1;
    const auto when = std::chrono::system_clock::from_time_t(std::mktime(&t)) + std::chrono::milliseconds(789);
    // 56 s * 1000 + 789 ms = 56789; hours and minutes do not count.
    EXPECT_EQ(CommonFunction::getStrMSec(when), 56789);
    const int64_t now = CommonFunction::getStrMSec();
    EXPECT_GE(now, 0);
    EXPECT_LT(now, 60000);
}

TEST(CommonFunctionTest, LimitCounterArmsCountsDownThenStaysTrue) {
    std::vector<bool> answers;
    // With a limit of 2, three calls answer false before the first true, so the count must survive
    // between calls.
    for (int i = 0; i < 6; ++i) answers.push_back(CommonFunction::LimitCounter(2));
    EXPECT_EQ(answers, (std::vector<bool>{false, false, false, true, true, true}));
}

class RecordingVibrator : public game::Vibrator {
public:
    void Vibrate(int64_t milliseconds) override { calls.push_back(milliseconds); }
    std::vector<int64_t> calls;
};

TEST(CommonFunctionTest, VibrateGoesThroughTheRegisteredVibrator) {
    CommonFunction::Vibrate(100);  // none registered: dropped
    RecordingVibrator vibrator;
    CommonFunction::SetVibrator(&vibrator);
    CommonFunction::Vibrate(100);
    // Unregister while the local object still exists, or the static pointer would outlive it. The
    // call after this must not be recorded.
    CommonFunction::SetVibrator(nullptr);
    CommonFunction::Vibrate(100);
    EXPECT_EQ(vibrator.calls, (std::vector<int64_t>{100}));
}

TEST(CommonFunctionTest, PngHeaderGivesTheTextureSize) {
    const auto path = std::filesystem::temp_directory_path() / ("bp-png-" + std::to_string(::getpid()) + ".png");
    {
        // The inner block closes the stream, so the bytes are on disk before the file is read.
        std::ofstream out(path, std::ios::binary);
        // Width and height are the last eight bytes, highest byte first: 0x01 0x2C is 256 + 44 =
        // 300.
        const unsigned char header[24] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                          0,    0,   1,   0x2C, 0,   0,    0,    0x40};
        out.write(reinterpret_cast<const char*>(header), sizeof header);
    }
    const auto texture = CommonFunction::PngToTex2D(path.string());
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width, 300);
    EXPECT_EQ(texture->height, 64);
    // 20 bytes keep the width but lose the height.
    std::filesystem::resize_file(path, 20);
    EXPECT_FALSE(CommonFunction::PngToTex2D(path.string())) << "a short file is refused, not read past its end";
    std::filesystem::remove(path);
    EXPECT_FALSE(CommonFunction::PngToTex2D(path.string()));
}

}  // namespace
