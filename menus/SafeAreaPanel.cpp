/*
 * Fits a panel between the hidden strips at the top and bottom of the screen. Update compares the
 * current screen and safe area with those of the last fit and calls Fit on a change; Fit gets the
 * strips from InsetsFor and sets anchors, size, position and scale. The screen is measured in
 * pixels, the panel in canvas units.
 */
#include "menus/SafeAreaPanel.h"

#include <algorithm>

#include "core/ScreenLayout.h"
#include "engine/Engine.h"
#include "engine/components/Canvas.h"
#include "engine/components/RectTransform.h"

namespace game {

void SafeAreaPanel::Describe(eng::Fields<SafeAreaPanel>& f) {
    f("designHeight", &SafeAreaPanel::designHeight)("aboveBanner", &SafeAreaPanel::aboveBanner);
}

// The banner's height grows in whole steps, by how many banner widths fit into the screen.
SafeAreaPanel::Insets SafeAreaPanel::InsetsFor(float width, float safeBottom, float safeTop, bool aboveBanner) {
    const float unitsPerPixel = static_cast<float>(ScreenLayout::kCanvasWidth) / std::max(width, 1.0f);
    // The banner stands on the screen's bottom edge, over the gesture bar.
    const float banner = aboveBanner ? static_cast<float>((static_cast<int>(width) / ScreenLayout::kBannerWidth) *
                                                          ScreenLayout::kBannerHeight)
                                     : 0.0f;
    // The banner covers the gesture bar, so the larger of the two counts, not their sum.
    return {std::max(banner, safeBottom) * unitsPerPixel, safeTop * unitsPerPixel};
}

void SafeAreaPanel::Update() {
    const eng::Rect safe = eng::Screen::safeArea();
    // Used as a comparison key, not an area: the safe area's right and top edges, then the screen
    // size. Fit must store the same four values, or each frame would fit again.
    const eng::Rect screen{safe.x + safe.width, safe.y + safe.height, static_cast<float>(eng::Screen::width()),
                           static_cast<float>(eng::Screen::height())};
    if (!fitted_ || !(screen == fittedFor_)) Fit();
}

void SafeAreaPanel::Fit() {
    auto* rect = GetComponent<eng::RectTransform>();
    if (!rect) return;
    const auto width = static_cast<float>(eng::Screen::width()), height = static_cast<float>(eng::Screen::height());
    const eng::Rect safe = eng::Screen::safeArea();
    fittedFor_ = {safe.x + safe.width, safe.y + safe.height, width, height};
    fitted_ = true;
    const Insets insets = InsetsFor(width, safe.y, height - (safe.y + safe.height), aboveBanner);
    const eng::Canvas* canvas = rect->canvas();
    const float canvasHeight = canvas ? canvas->areaSize().y : height * ScreenLayout::kCanvasWidth / std::max(width, 1.0f);
    const float available = std::max(canvasHeight - insets.bottom - insets.top, 1.0f);
    // With designHeight 1000 and 800 available the scale is 0.8; the height set below is 800 / 0.8
    // = 1000, which shows as 800. A designHeight of 0 keeps scale 1.
    const float scale = designHeight > available ? available / designHeight : 1.0f;
    // Centred in the free band; scaled down, the panel keeps its design height and
    // a width that fills the band's width once scaled.
    rect->anchorMin = {0.5f, 0.0f};
    rect->anchorMax = {0.5f, 0.0f};
    rect->pivot = {0.5f, 0.5f};
    rect->sizeDelta = {static_cast<float>(ScreenLayout::kCanvasWidth) / scale, available / scale};
    rect->anchoredPosition = {0.0f, insets.bottom + available / 2.0f};
    eng::Vec3 s = transform().localScale();
    s.x = s.y = scale;
    transform().SetLocalScale(s);
}

}  // namespace game
