/*
 * Owns an offscreen framebuffer with a colour and a depth renderbuffer, and copies its colour out
 * to another framebuffer or to memory. Resize has to run first, with the GL entry points loaded,
 * since it creates the three objects; it leaves the new framebuffer bound, or the binding
 * untouched when the size has not changed. Present and CopyOver leave their destination bound, and
 * Read leaves this framebuffer bound for reading.
 */
#include "engine/gfx/FrameTarget.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Log.h"
#include "engine/gfx/GlApi.h"
#include "engine/window/ScreenFit.h"

namespace eng {

FrameTarget::~FrameTarget() {
    // The entry points are null until loaded, and no object can have been created before then.
    if (gl::DeleteFramebuffers) Release();
}

void FrameTarget::Release() {
    if (framebuffer_) gl::DeleteFramebuffers(1, &framebuffer_);
    if (colour_) gl::DeleteRenderbuffers(1, &colour_);
    if (depth_) gl::DeleteRenderbuffers(1, &depth_);
    framebuffer_ = colour_ = depth_ = 0;
}

void FrameTarget::Resize(int width, int height) {
    if (framebuffer_ && width == width_ && height == height_) return;
    Release();
    // Storage of zero width or height would leave the framebuffer incomplete, so both sides are at
    // least 1.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    gl::GenRenderbuffers(1, &colour_);
    gl::BindRenderbuffer(GL_RENDERBUFFER, colour_);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    gl::GenRenderbuffers(1, &depth_);
    gl::BindRenderbuffer(GL_RENDERBUFFER, depth_);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
    gl::GenFramebuffers(1, &framebuffer_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("frame target " + std::to_string(width_) + "x" + std::to_string(height_) + " is incomplete");
}

Rect FrameTarget::Placement(const Vec2& window) const {
    return ScreenFit::Placement(Vec2(static_cast<float>(width_), static_cast<float>(height_)), window);
}

void FrameTarget::Present(unsigned windowFramebuffer, const Vec2& windowSize) const {
    const Rect r = Placement(windowSize);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, windowFramebuffer);
    gl::Viewport(0, 0, static_cast<GLsizei>(windowSize.x), static_cast<GLsizei>(windowSize.y));
    // Bars only where the picture leaves room for them.
    const bool covers = r.x <= 0.0f && r.y <= 0.0f && r.width >= windowSize.x && r.height >= windowSize.y;
    // Cleared before the blit, as clearing afterwards would wipe the picture.
    if (!covers) {
        gl::ClearColor(0.05f, 0.05f, 0.06f, 1.0f);
        gl::Clear(GL_COLOR_BUFFER_BIT);
    }
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    // A picture placed at its own size, say 240×320 on 240×320, is copied pixel for pixel; other
    // sizes are smoothed.
    const bool exact = static_cast<int>(r.width) == width_ && static_cast<int>(r.height) == height_;
    gl::BlitFramebuffer(0, 0, width_, height_, static_cast<GLint>(r.x), static_cast<GLint>(r.y),
                        static_cast<GLint>(r.x + r.width), static_cast<GLint>(r.y + r.height), GL_COLOR_BUFFER_BIT,
                        exact ? GL_NEAREST : GL_LINEAR);
    gl::BindFramebuffer(GL_FRAMEBUFFER, windowFramebuffer);
}

void FrameTarget::CopyOver(unsigned framebuffer, const Vec2& size) const {
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    gl::BlitFramebuffer(0, 0, width_, height_, 0, 0, static_cast<GLint>(size.x), static_cast<GLint>(size.y), GL_COLOR_BUFFER_BIT,
                        GL_LINEAR);
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void FrameTarget::Read(std::vector<uint8_t>& rgba) const {
    const size_t row = static_cast<size_t>(width_) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height_));
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    // bottomUp has no padding between rows, so GL must write none.
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    rgba.resize(bottomUp.size());
    // GL returns the bottom row first. At height 3, output row 0 comes from row 2 and output row 2
    // from row 0.
    for (int y = 0; y < height_; ++y)
        std::memcpy(&rgba[static_cast<size_t>(y) * row], &bottomUp[static_cast<size_t>(height_ - 1 - y) * row], row);
}

}  // namespace eng
