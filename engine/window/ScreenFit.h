#pragma once
// Where the portrait game goes in a window of any size and shape, and back: the
// game is drawn at its own pixels and shown as the largest rectangle of its shape
// that the window holds, centred, with bars on the sides (a wide window) or above
// and below (a tall one). Pure arithmetic, so that it is tested without a display.
#include <optional>

#include "engine/Math.h"

namespace eng {

class ScreenFit {
public:
    // Room a window leaves round itself on the desktop for its frame and title bar, pixels.
    static constexpr float kDesktopMarginX = 40.0f;
    static constexpr float kDesktopMarginY = 60.0f;

    // The first window for a game of `game` pixels: the game's own size, or smaller
    // with the same shape where the usable desktop (zero when unknown) lacks the room.
    static Vec2 WindowFor(const Vec2& game, const Vec2& usableDesktop);
    // The game's pixels for a window's drawable area: the largest whole-pixel size of
    // `shape`'s proportions that fits in it, never less than 1 × 1.
    static Vec2 GameSizeIn(const Vec2& shape, const Vec2& drawable);
    // The rectangle (pixels from the lower left) the game of `game` pixels fills in a
    // drawable area of `drawable` pixels.
    static Rect Placement(const Vec2& game, const Vec2& drawable);
    // A point of the window (window coordinates from the top left, as the system
    // reports pointers) in game pixels from the lower left; none when it lies on a bar
    // round the game. `window` and `drawable` differ on high-density displays.
    static std::optional<Vec2> ToGame(const Vec2& point, const Vec2& window, const Vec2& drawable, const Vec2& game);
};

}  // namespace eng
