/*
 * Scales the game's shape by the smaller of the two side ratios, so that it fits both ways. ToGame
 * relies on Placement, so pointers and picture agree on where the bars are.
 */
#include "engine/window/ScreenFit.h"

#include <algorithm>
#include <cmath>

namespace eng {

// Never enlarges: 720x1280 on a usable 1920x1040 gets the scale (1040 - 60) / 1280 = 0.765625,
// hence 551x980.
Vec2 ScreenFit::WindowFor(const Vec2& game, const Vec2& usableDesktop) {
    float scale = 1.0f;
    if (usableDesktop.x > 0.0f && usableDesktop.y > 0.0f && game.x > 0.0f && game.y > 0.0f)
        scale = std::min({1.0f, (usableDesktop.x - kDesktopMarginX) / game.x, (usableDesktop.y - kDesktopMarginY) / game.y});
    return Vec2(std::max(64.0f, std::floor(game.x * scale)), std::max(64.0f, std::floor(game.y * scale)));
}

Vec2 ScreenFit::GameSizeIn(const Vec2& shape, const Vec2& drawable) {
    if (shape.x <= 0.0f || shape.y <= 0.0f || drawable.x < 1.0f || drawable.y < 1.0f) return Vec2(1.0f);
    const float scale = std::min(drawable.x / shape.x, drawable.y / shape.y);
    // The 0.01 keeps a product that rounding left just below a whole number from losing a pixel to
    // floor.
    return Vec2(std::max(1.0f, std::floor(shape.x * scale + 0.01f)), std::max(1.0f, std::floor(shape.y * scale + 0.01f)));
}

Rect ScreenFit::Placement(const Vec2& game, const Vec2& drawable) {
    if (game.x <= 0.0f || game.y <= 0.0f || drawable.x <= 0.0f || drawable.y <= 0.0f) return {0, 0, drawable.x, drawable.y};
    const float scale = std::min(drawable.x / game.x, drawable.y / game.y);
    const float w = std::round(game.x * scale), h = std::round(game.y * scale);
    return {std::floor((drawable.x - w) / 2), std::floor((drawable.y - h) / 2), w, h};
}

std::optional<Vec2> ScreenFit::ToGame(const Vec2& point, const Vec2& window, const Vec2& drawable, const Vec2& game) {
    if (window.x <= 0.0f || window.y <= 0.0f) return std::nullopt;
    // Flips y as well: with window and drawable both 1920x1080, (960, 540) falls mid-picture and
    // gives (360, 640) in a 720x1280 game.
    const Vec2 p(point.x * drawable.x / window.x, drawable.y - point.y * drawable.y / window.y);  // drawable pixels, from the lower left
    const Rect r = Placement(game, drawable);
    if (r.width <= 0.0f || r.height <= 0.0f || p.x < r.x || p.y < r.y || p.x > r.x + r.width || p.y > r.y + r.height)
        return std::nullopt;
    return Vec2((p.x - r.x) / r.width * game.x, (p.y - r.y) / r.height * game.y);
}

}  // namespace eng
