#include "core/ScreenLayout.h"

#include <cstdio>

namespace game {

ScreenLayout ScreenLayout::Compute(int32_t width, int32_t height, float dpi, const eng::Rect& safeArea) {
    ScreenLayout l;
    const int32_t w = width > 0 ? width : 1;
    l.dpi = dpi;
    l.width = width;
    l.height = height;
    l.widthRate = static_cast<float>(static_cast<double>(kCanvasWidth) / w);
    l.aspect = static_cast<float>(height) / static_cast<float>(w);
    l.canvasHeight = static_cast<int32_t>(l.aspect * static_cast<float>(kCanvasWidth));
    const float safeBottom = safeArea.y;
    const float safeTop = safeArea.y + safeArea.height;
    l.unsafeHeight = static_cast<int32_t>(safeBottom + (static_cast<float>(height) - safeTop));
    l.admobHeight = (width / kBannerWidth) * kBannerHeight;
    l.panelMainHeight =
        static_cast<int32_t>(l.widthRate * static_cast<float>(height - l.unsafeHeight - l.admobHeight));
    // The panel stands on the banner and the strip hidden at the bottom, and so ends at
    // the safe area's top. (Half the unsafe height at each end would put it under a
    // notch, whose strip is all at the top.)
    l.panelMainPosY = static_cast<int32_t>(l.widthRate * static_cast<float>(l.admobHeight) +
                                           static_cast<float>(l.panelMainHeight / 2) + l.widthRate * safeBottom);
    l.panelSubPosY = l.panelMainHeight / 2;
    return l;
}

std::string ScreenLayout::Describe() const {
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "Screen:%dx%d Aspect:%.4f Canvas:%dx%d Admob:%d DPI:%.1f PanelMain:%d PosY:%d Unsafe:%d", width,
                  height, static_cast<double>(aspect), kCanvasWidth, canvasHeight, admobHeight,
                  static_cast<double>(dpi), panelMainHeight, panelMainPosY, unsafeHeight);
    return buf;
}

}  // namespace game
