#pragma once
// Rasterised glyphs of one font packed into a single coverage picture, one entry
// per glyph and pixel size, added as texts need them. When the picture is full it
// starts again empty (the generation counts the restarts, so that a draw list made
// across a restart can be made again).
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/gfx/FontFace.h"

namespace eng {

struct AtlasGlyph {
    bool drawable = false;  // false: nothing to draw (a space, or missing from the font)
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texture coordinates, v0 at the bottom row
    int width = 0, height = 0;  // pixels
    int left = 0, top = 0;      // pixels from the pen and baseline
};

class GlyphAtlas {
public:
    static constexpr int kSize = 2048;  // pixels on a side
    static constexpr int kMaxPixelSize = 200;

    explicit GlyphAtlas(FontFace& font);

    FontFace& font() { return font_; }
    const AtlasGlyph& Get(char32_t codePoint, int pixelSize);

    // Coverage, one byte per pixel, bottom row first (as the texture wants it).
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Rows changed since MarkUploaded (lo > hi: none).
    int dirtyLow() const { return dirtyLow_; }
    int dirtyHigh() const { return dirtyHigh_; }
    void MarkUploaded() { dirtyLow_ = kSize, dirtyHigh_ = -1; }
    uint32_t generation() const { return generation_; }
    size_t glyphCount() const { return glyphs_.size(); }

private:
    void Reset();

    FontFace& font_;
    std::vector<uint8_t> pixels_;
    std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
    GlyphImage scratch_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    int dirtyLow_ = 0, dirtyHigh_ = kSize - 1;
    uint32_t generation_ = 0;
};

}  // namespace eng
