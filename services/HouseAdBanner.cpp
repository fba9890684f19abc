/*
 * Pins the house banner to the top or bottom edge and works out its height again at each fit, so
 * that changes of canvas scale are followed.
 */
#include "services/HouseAdBanner.h"

#include "core/MainManager.h"
#include "engine/components/Canvas.h"
#include "engine/components/RectTransform.h"

namespace game {

float HouseAdBanner::BandHeight() const {
    const auto pixels = static_cast<float>(MainManager::g_AdmobHeight);
    const auto* rect = GetComponent<eng::RectTransform>();
    const eng::Canvas* canvas = rect ? rect->canvas() : nullptr;
    const float scale = canvas ? canvas->scaleFactor() : 0.0f;
    // At scale 2, 100 pixels become 50 canvas units; without a usable scale the pixel count
    // stands.
    return scale > 0.0f ? pixels / scale : pixels;
}

void HouseAdBanner::Fit() {
    auto* rect = GetComponent<eng::RectTransform>();
    if (!rect) return;
    const float edge = position == AdPosition::Top ? 1.0f : 0.0f;
    rect->anchorMin = {0.0f, edge};
    rect->anchorMax = {1.0f, edge};
    rect->pivot = {0.5f, edge};
    rect->anchoredPosition = {0.0f, 0.0f};
    rect->sizeDelta = {0.0f, BandHeight()};
}

}  // namespace game
