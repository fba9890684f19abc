/*
 * Checks how a portrait game is sized, centred and pointed at in windows of other shapes, using
 * tables of worked cases. Three steps are covered in the order a program needs them: a first
 * window size for a desktop, the game's rectangle inside a drawable, and the way back from a
 * pointer position to game coordinates. The last test builds its pointer positions from the
 * rectangle that Placement returns, so the two calls must agree with each other.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/window/ScreenFit.h"

namespace {

using eng::Rect;
using eng::ScreenFit;
using eng::Vec2;

const Vec2 kGame(720.0f, 1280.0f);

TEST(ScreenFit, FirstWindowFitsTheUsableDesktopKeepingTheGamesShape) {
    struct Case {
        Vec2 game, desktop, expected;
    } const cases[] = {
        {kGame, {1280, 1024}, {542, 964}},       // the shape kept, room left for the title bar
        {kGame, {1280, 994}, {525, 934}},        // a panel takes part of the screen
        {kGame, {2560, 1440}, {720, 1280}},      // never larger than the game's own pixels
        {kGame, {0, 0}, {720, 1280}},            // no desktop known
        {{1080, 2340}, {1920, 1080}, {470, 1020}},
        {{1536, 2048}, {1280, 1024}, {723, 964}},
    };
    for (const Case& c : cases) {
        // The first case leaves 1024 - 964 = 60 units of height, and 964 * 720 / 1280 gives the
        // width of 542.
        const Vec2 w = ScreenFit::WindowFor(c.game, c.desktop);
        EXPECT_NEAR(w.x, c.expected.x, 1.0f) << c.desktop.x << "x" << c.desktop.y;
        EXPECT_NEAR(w.y, c.expected.y, 1.0f) << c.desktop.x << "x" << c.desktop.y;
        // With no desktop known the limits below would come from a size of zero, so they are
        // checked for real desktops alone.
        if (c.desktop.x > 0) {
            EXPECT_LE(w.x, c.desktop.x - ScreenFit::kDesktopMarginX + 0.5f);
            EXPECT_LE(w.y, c.desktop.y - ScreenFit::kDesktopMarginY + 0.5f);
        }
    }
}

TEST(ScreenFit, GameStaysPortraitInWindowsOfEveryShape) {
    struct Case {
        Vec2 drawable, game;
        Rect placed;  // pixels from the lower left
    } const cases[] = {
        {{720, 1280}, {720, 1280}, {0, 0, 720, 1280}},
        {{1920, 1080}, {607, 1080}, {656, 0, 608, 1080}},  // landscape: bars left and right
        {{1280, 1024}, {576, 1024}, {352, 0, 576, 1024}},  // maximised on a 5:4 screen
        {{720, 1600}, {720, 1280}, {0, 160, 720, 1280}},   // taller than the game: bars above and below
        {{800, 800}, {450, 800}, {175, 0, 450, 800}},
        {{3, 2}, {1, 2}, {1, 0, 1, 2}},                     // a window dragged down to nothing
    };
    for (const Case& c : cases) {
        // At 1920x1080 the exact width is 607.5: the size is 607, while the placed rectangle is
        // 608 wide from 656 to 1264, which leaves 656 on both sides.
        const Vec2 game = ScreenFit::GameSizeIn(kGame, c.drawable);
        EXPECT_EQ(game, c.game) << c.drawable.x << "x" << c.drawable.y;
        const Rect r = ScreenFit::Placement(kGame, c.drawable);
        EXPECT_EQ(r.x, c.placed.x) << c.drawable.x << "x" << c.drawable.y;
        EXPECT_EQ(r.y, c.placed.y) << c.drawable.x << "x" << c.drawable.y;
        EXPECT_EQ(r.width, c.placed.width) << c.drawable.x << "x" << c.drawable.y;
        EXPECT_EQ(r.height, c.placed.height) << c.drawable.x << "x" << c.drawable.y;
        // Whole pixels distort tiny windows: the 3x2 case has a ratio of 2 instead of 1.78.
        if (c.drawable.y > 100) EXPECT_NEAR(r.height / r.width, 1280.0f / 720.0f, 0.02f);
        EXPECT_LE(r.x + r.width, c.drawable.x);
        EXPECT_LE(r.y + r.height, c.drawable.y);
    }
}

TEST(ScreenFit, PointerMapsIntoTheGameAndNotFromTheBars) {
    struct Window {
        const char* name;
        Vec2 window, drawable, game;
    } const windows[] = {
        {"same size", {720, 1280}, {720, 1280}, kGame},
        {"landscape", {1920, 1080}, {1920, 1080}, kGame},
        {"tall", {720, 1600}, {720, 1600}, kGame},
        {"high density", {960, 540}, {1920, 1080}, kGame},
        {"phone in a small window", {470, 1020}, {470, 1020}, {1080, 2340}},
    };
    for (const Window& w : windows) {
        const Rect r = ScreenFit::Placement(w.game, w.drawable);
        const float k = w.window.x / w.drawable.x;  // window units per drawable pixel
        // The game's corners and centre, as the system reports pointers: from the top left.
        auto windowPoint = [&](float fx, float fy) {
            // Placement counts y from the bottom and pointers count from the top, hence the flip
            // before scaling. In the high density case the lower left corner (656, 0) becomes
            // (328, 540).
            return Vec2((r.x + fx * r.width) * k, (w.drawable.y - (r.y + fy * r.height)) * k);
        };
        struct Spot {
            float fx, fy;
        } const spots[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0.5f, 0.5f}, {0.25f, 0.9f}};
        for (const Spot& s : spots) {
            const auto at = ScreenFit::ToGame(windowPoint(s.fx, s.fy), w.window, w.drawable, w.game);
            ASSERT_TRUE(at.has_value()) << w.name << " " << s.fx << "," << s.fy;
            // The 0.3 percent allowed, about 2 of 720 units, absorbs the rounding of the rectangle
            // to whole pixels.
            EXPECT_NEAR(at->x, s.fx * w.game.x, w.game.x * 0.003f) << w.name;
            EXPECT_NEAR(at->y, s.fy * w.game.y, w.game.y * 0.003f) << w.name;
        }
        // Three drawable pixels as a fraction of the width; the vertical spots rescale it to stay
        // three pixels.
        const float off = 3.0f / r.width;
        for (const Spot& s : {Spot{-off, 0.5f}, Spot{1 + off, 0.5f}, Spot{0.5f, -off * r.width / r.height}, Spot{0.5f, 1 + off * r.width / r.height}}) {
            // A game that fills this axis, or nearly so, has no bar there for the spot to land on.
            const bool onABar = (s.fx < 0 || s.fx > 1) ? r.width < w.drawable.x - 4 : r.height < w.drawable.y - 4;
            if (onABar)
                EXPECT_FALSE(ScreenFit::ToGame(windowPoint(s.fx, s.fy), w.window, w.drawable, w.game).has_value())
                    << w.name << " " << s.fx << "," << s.fy;
        }
    }
}

}  // namespace
