/*
 * Hands out glyph entries, rasterising a glyph the first time it is asked for at a given size.
 * Bitmaps are placed left to right on shelves that stack upwards, each shelf as high as its
 * tallest glyph. The dirty rows grow with each placement until MarkUploaded empties them. A
 * reference from Get holds until a later Get has to restart the atlas.
 */
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>

#include "engine/Log.h"

namespace eng {

GlyphAtlas::GlyphAtlas(FontFace& font) : font_(font), pixels_(static_cast<size_t>(kSize) * kSize, 0) {
    glyphs_.reserve(4096);
}

void GlyphAtlas::Reset() {
    Log::Info("glyph atlas full; starting it again");
    // The border around a glyph is never written, so it is clear only because the whole picture is
    // zeroed here. All rows become dirty so that the cleared picture is uploaded too.
    std::fill(pixels_.begin(), pixels_.end(), 0);
    glyphs_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    dirtyLow_ = 0, dirtyHigh_ = kSize - 1;
    ++generation_;
}

const AtlasGlyph& GlyphAtlas::Get(char32_t c, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    // Size in the upper half, code point in the lower: 'A' at 16 pixels gives 0x1000000041.
    const uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | c;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    AtlasGlyph glyph;
    if (font_.Rasterize(c, pixelSize, scratch_) && scratch_.width > 0 && scratch_.height > 0) {
        const int w = scratch_.width + 2, h = scratch_.height + 2;  // a clear border against bleeding
        if (shelfX_ + w > kSize) {
            shelfX_ = 0;
            shelfY_ += shelfHeight_;
            shelfHeight_ = 0;
        }
        if (shelfY_ + h > kSize) {
            Reset();
            // The shelf is back at 0, so a glyph that fits kSize with its border is placed this
            // time.
            return Get(c, pixelSize);
        }
        for (int y = 0; y < scratch_.height; ++y) {
            // Bitmap rows run downwards; the atlas stores bottom row first.
            const int row = shelfY_ + 1 + (scratch_.height - 1 - y);
            std::copy_n(&scratch_.coverage[static_cast<size_t>(y * scratch_.width)], scratch_.width,
                        &pixels_[static_cast<size_t>(row) * kSize + static_cast<size_t>(shelfX_ + 1)]);
        }
        const float inv = 1.0f / static_cast<float>(kSize);
        glyph.drawable = true;
        glyph.width = scratch_.width;
        glyph.height = scratch_.height;
        glyph.left = scratch_.left;
        glyph.top = scratch_.top;
        glyph.u0 = static_cast<float>(shelfX_ + 1) * inv;
        glyph.u1 = static_cast<float>(shelfX_ + 1 + scratch_.width) * inv;
        glyph.v0 = static_cast<float>(shelfY_ + 1) * inv;
        glyph.v1 = static_cast<float>(shelfY_ + 1 + scratch_.height) * inv;
        dirtyLow_ = std::min(dirtyLow_, shelfY_);
        dirtyHigh_ = std::max(dirtyHigh_, shelfY_ + h - 1);
        shelfX_ += w;
        shelfHeight_ = std::max(shelfHeight_, h);
    }
    // Glyphs with nothing to draw are stored as well, which saves rasterising them again.
    return glyphs_.emplace(key, glyph).first->second;
}

}  // namespace eng
