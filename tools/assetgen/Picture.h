#pragma once
// A picture being painted by the asset generator: straight-alpha colours in floats,
// painted with anti-aliased shapes and FreeType text, saved as PNG.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gfx/FontFace.h"

namespace assetgen {

struct Rgba {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
};

Rgba Mix(const Rgba& a, const Rgba& b, float t);
Rgba Hex(unsigned rgb, float alpha = 1.0f);
Rgba Scale(const Rgba& c, float k);  // rgb × k, alpha kept

struct TextStyle {
    float pixelSize = 48.0f;
    Rgba fill{1, 1, 1, 1};
    Rgba outline{0, 0, 0, 1};
    float outlineWidth = 0.0f;  // pixels; 0: none
    Rgba shadow{0, 0, 0, 0.5f};
    float shadowOffset = 0.0f;  // pixels down and right; 0: none
    Rgba fillBottom{-1, 0, 0, 0};  // a vertical gradient to this colour when r >= 0
};

class Picture {
public:
    Picture(int width, int height, Rgba background = {0, 0, 0, 0});

    int width() const { return width_; }
    int height() const { return height_; }
    Rgba& At(int x, int y) { return pixels_[static_cast<size_t>(y * width_ + x)]; }
    // Paints `c` over the pixel with `coverage` (0..1).
    void Blend(int x, int y, const Rgba& c, float coverage);

    // Shapes in pixel coordinates, y down; each colour may vary per pixel via `shade`
    // (given the position in the shape, 0..1 across and down).
    template <class Shade>
    void FillCircle(float cx, float cy, float radius, Shade shade);
    void FillCircle(float cx, float cy, float radius, const Rgba& c);
    void FillRing(float cx, float cy, float outer, float inner, const Rgba& c);
    template <class Shade>
    void FillRoundRect(float x, float y, float w, float h, float radius, Shade shade);
    void FillRoundRect(float x, float y, float w, float h, float radius, const Rgba& c);
    void FillPolygon(const std::vector<float>& xy, const Rgba& c);

    // Text width in pixels at `pixelSize`.
    static float MeasureText(eng::FontFace& font, std::string_view utf8, float pixelSize);
    // Draws `utf8` centred on (cx, baseline y) ... centred vertically on cy: the text's
    // cap height is centred there.
    void DrawTextCentred(eng::FontFace& font, std::string_view utf8, float cx, float cy, const TextStyle& style);
    // The largest size up to `style.pixelSize` at which the text fits `maxWidth`.
    static float FitSize(eng::FontFace& font, std::string_view utf8, float pixelSize, float maxWidth);

    bool Save(const std::string& path) const;

private:
    void DrawGlyphs(eng::FontFace& font, std::string_view utf8, float x, float baseline, int size, float dx, float dy,
                    const Rgba& c, const Rgba* bottom, float spread);

    int width_;
    int height_;
    std::vector<Rgba> pixels_;
};

template <class Shade>
void Picture::FillCircle(float cx, float cy, float radius, Shade shade) {
    const int x0 = static_cast<int>(cx - radius - 1), x1 = static_cast<int>(cx + radius + 1);
    const int y0 = static_cast<int>(cy - radius - 1), y1 = static_cast<int>(cy + radius + 1);
    for (int y = y0 < 0 ? 0 : y0; y <= y1 && y < height_; ++y)
        for (int x = x0 < 0 ? 0 : x0; x <= x1 && x < width_; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float coverage = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
            if (coverage <= 0.0f) continue;
            Blend(x, y, shade(0.5f + dx / (2 * radius), 0.5f + dy / (2 * radius)), coverage);
        }
}

template <class Shade>
void Picture::FillRoundRect(float rx, float ry, float w, float h, float radius, Shade shade) {
    for (int y = std::max(0, static_cast<int>(ry)); y < std::min(height_, static_cast<int>(ry + h + 1)); ++y)
        for (int x = std::max(0, static_cast<int>(rx)); x < std::min(width_, static_cast<int>(rx + w + 1)); ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            const float qx = std::max(std::abs(px - (rx + w / 2)) - (w / 2 - radius), 0.0f);
            const float qy = std::max(std::abs(py - (ry + h / 2)) - (h / 2 - radius), 0.0f);
            const float d = std::sqrt(qx * qx + qy * qy) - radius;
            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (coverage <= 0.0f) continue;
            Blend(x, y, shade((px - rx) / w, (py - ry) / h), coverage);
        }
}

}  // namespace assetgen
