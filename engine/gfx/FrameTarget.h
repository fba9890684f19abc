#pragma once
// The picture of one frame at the game's own screen size (the emulated phone's
// pixels), drawn offscreen and then scaled into the window with bars round it, so
// that the layout never depends on the window and a screenshot is the exact frame.
#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace eng {

class FrameTarget {
public:
    FrameTarget() = default;
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    // Makes or resizes the offscreen picture.
    void Resize(int width, int height);
    unsigned framebuffer() const { return framebuffer_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Where the picture goes in a window of `windowSize` pixels: the largest
    // rectangle of the picture's shape, centred.
    Rect Placement(const Vec2& windowSize) const;
    // Copies the picture into the window's framebuffer, scaled into Placement().
    void Present(unsigned windowFramebuffer, const Vec2& windowSize) const;
    // Copies the picture over the whole of a framebuffer of `size` pixels, smoothly scaled.
    void CopyOver(unsigned framebuffer, const Vec2& size) const;
    // The picture's pixels, RGBA, top row first.
    void Read(std::vector<uint8_t>& rgba) const;

private:
    void Release();
    unsigned framebuffer_ = 0;
    unsigned colour_ = 0;
    unsigned depth_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace eng
