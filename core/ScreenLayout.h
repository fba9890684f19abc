#pragma once
// The screen figures of the play screen: canvas size, the banner advert's reserved
// height and the height and position of the main and sub panels, computed from the
// screen size and its safe area. Integer figures truncate towards zero.
#include <cstdint>
#include <string>

#include "engine/Math.h"

namespace game {

class ScreenLayout {
public:
    static constexpr int32_t kCanvasWidth = 720;   // canvas units
    static constexpr int32_t kBannerWidth = 320;   // pixels of screen width per banner unit
    static constexpr int32_t kBannerHeight = 50;   // pixels per banner unit

    float dpi = 0.0f;
    int32_t width = 0;   // pixels
    int32_t height = 0;  // pixels
    float widthRate = 0.0f;  // canvas units per pixel
    float aspect = 0.0f;     // height / width
    int32_t canvasHeight = 0;
    int32_t unsafeHeight = 0;  // pixels outside the safe area, top and bottom together
    int32_t admobHeight = 0;   // pixels reserved for the banner
    int32_t panelMainHeight = 0;  // canvas units
    int32_t panelMainPosY = 0;
    int32_t panelSubPosY = 0;

    // `safeArea` in pixels from the lower left. A width of 0 or less is taken as 1
    // so that a bad screen report gives figures, not a division by zero.
    static ScreenLayout Compute(int32_t width, int32_t height, float dpi, const eng::Rect& safeArea);

    // One line with every figure, for the log and the debug text.
    std::string Describe() const;
};

}  // namespace game
