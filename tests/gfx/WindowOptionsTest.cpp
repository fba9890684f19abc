/*
 * Gives argument lists to WindowOptions::Parse and checks the options or the error that comes
 * back. Each test parses its own list, which holds no program name, so nothing carries over
 * between them. Lists meant to be valid are asserted ok before their options are read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/window/WindowOptions.h"

namespace {

using eng::WindowOptions;

TEST(WindowOptionsTest, PhoneScreenAndSafeArea) {
    const auto parsed = WindowOptions::Parse(std::vector<std::string>{"--phone", "1080x2340", "--safe-top", "90", "--scene", "demo"});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_TRUE(parsed.options.phone);
    EXPECT_EQ(parsed.options.width, 1080);
    EXPECT_EQ(parsed.options.height, 2340);
    EXPECT_EQ(parsed.options.safeTop, 90);
    EXPECT_EQ(parsed.options.scene, "demo");
}

// The height and top inset come from the preset; the argument after it sets only the bottom inset.
TEST(WindowOptionsTest, PresetThenOverride) {
    const auto parsed = WindowOptions::Parse(std::vector<std::string>{"--preset", "notch", "--safe-bottom", "40"});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.options.height, 2340);
    EXPECT_EQ(parsed.options.safeTop, 90);
    EXPECT_EQ(parsed.options.safeBottom, 40);
}

// No argument here asks for a hidden window or for vsync off: both must follow from the others.
TEST(WindowOptionsTest, ScreenshotRunsHiddenWithoutWaitingForTheDisplay) {
    const auto parsed = WindowOptions::Parse(std::vector<std::string>{"--screenshot", "a.png", "--frames", "5"});
    ASSERT_TRUE(parsed.ok());
    EXPECT_TRUE(parsed.options.hidden);
    EXPECT_FALSE(parsed.options.vsync);
    EXPECT_EQ(parsed.options.frames, 5);
}

TEST(WindowOptionsTest, WindowSizeAndFullScreenLeaveTheGamesScreenAlone) {
    const auto parsed = WindowOptions::Parse(std::vector<std::string>{"--window", "1280x720", "--fullscreen", "--world-scale", "0.7"});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.options.windowWidth, 1280);
    EXPECT_EQ(parsed.options.windowHeight, 720);
    EXPECT_TRUE(parsed.options.fullscreen);
    // 0.7 has no exact binary form, so the comparison allows for rounding.
    EXPECT_FLOAT_EQ(parsed.options.worldScale, 0.7f);
    EXPECT_FALSE(parsed.options.phone);
    EXPECT_EQ(parsed.options.width, 720) << "the game stays portrait";
    EXPECT_EQ(parsed.options.height, 1280);
}

TEST(WindowOptionsTest, BadArgumentsAreRefusedWithTheReason) {
    // Covers malformed, out-of-range, unknown and missing values. In the last case the fault lies
    // in the combination: an inset of 100 uses up the whole height of a 100x100 screen.
    const struct {
        std::vector<std::string> args;
        const char* named;  // the error names this
    } cases[] = {
        {{"--phone", "1080"}, "--phone"},
        {{"--phone", "0x100"}, "--phone"},
        {{"--frames", "0"}, "--frames"},
        {{"--safe-top", "-3"}, "--safe-top"},
        {{"--preset", "nokia"}, "nokia"},
        {{"--auto", "9"}, "--auto"},
        {{"--frames"}, "needs a value"},
        {{"--bogus"}, "--bogus"},
        {{"--window", "1280"}, "--window"},
        {{"--world-scale", "0.1"}, "--world-scale"},
        {{"--world-scale", "2"}, "--world-scale"},
        {{"--phone", "100x100", "--safe-top", "100"}, "safe area"},
    };
    // The error only has to contain the given text, so its wording may change as long as it still
    // names the culprit.
    for (const auto& c : cases) {
        const auto parsed = WindowOptions::Parse(c.args);
        EXPECT_FALSE(parsed.ok()) << c.args[0];
        EXPECT_NE(parsed.error.find(c.named), std::string::npos) << parsed.error;
    }
}

}  // namespace
