/*
 * Paints anti-aliased shapes and text into a buffer of float colours and saves it as PNG. Each
 * shape works out what share of a pixel it covers and hands that to Blend, which clips to the
 * picture and composites over what is already there, so the order of calls is the stacking order.
 * Text takes the same path: a string is decoded from UTF-8, placed by font advances and stamped
 * glyph by glyph, once each for shadow, outline and fill. Colours become 8-bit only when saved.
 */
#include "tools/assetgen/Picture.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/PngImage.h"

namespace assetgen {
namespace {

// Decodes one UTF-8 code point at `pos` (well-formed input: our own labels).
char32_t NextCodePoint(std::string_view s, size_t& pos) {
    const auto b = static_cast<unsigned char>(s[pos]);
    // The lead byte tells how many continuation bytes follow, and each of those adds six bits. For
    // E4 B8 87, extra is 2 and c starts as 4, then becomes 0x138 and finally 0x4E07.
    int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1Fu) : extra == 2 ? (b & 0x0Fu) : (b & 0x07u);
    ++pos;
    while (extra-- > 0 && pos < s.size()) c = (c << 6) | (static_cast<unsigned char>(s[pos++]) & 0x3Fu);
    return c;
}

}  // namespace

// Alpha is interpolated too. t is not clamped here, so callers keep it within 0..1 or get colours
// beyond the two ends.
Rgba Mix(const Rgba& a, const Rgba& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Takes 0xRRGGBB and ignores higher bits: 0xFF8000 gives r 1, g 128/255 and b 0.
Rgba Hex(unsigned rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

Rgba Scale(const Rgba& c, float k) {
    return {std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f), std::clamp(c.b * k, 0.0f, 1.0f), c.a};
}

Picture::Picture(int width, int height, Rgba background)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width * height), background) {}

void Picture::Blend(int x, int y, const Rgba& c, float coverage) {
    // Painters may pass positions outside the picture; DrawGlyphs relies on this and does no
    // clipping of its own.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Rgba& d = At(x, y);
    const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    const float outA = a + d.a * (1.0f - a);
    // Nothing visible on either side: the divisions below would be by zero.
    if (outA <= 0.0f) {
        d = {0, 0, 0, 0};
        return;
    }
    // Straight alpha needs each colour weighted by its own alpha and the sum divided by the
    // result. Opaque white at coverage 0.5 over an empty pixel gives alpha 0.5 and still r = 1, so
    // soft edges do not darken.
    d.r = (c.r * a + d.r * d.a * (1.0f - a)) / outA;
    d.g = (c.g * a + d.g * d.a * (1.0f - a)) / outA;
    d.b = (c.b * a + d.b * d.a * (1.0f - a)) / outA;
    d.a = outA;
}

void Picture::FillCircle(float cx, float cy, float radius, const Rgba& c) {
    FillCircle(cx, cy, radius, [&c](float, float) { return c; });
}

void Picture::FillRing(float cx, float cy, float outer, float inner, const Rgba& c) {
    const int x0 = std::max(0, static_cast<int>(cx - outer - 1)), x1 = std::min(width_ - 1, static_cast<int>(cx + outer + 1));
    const int y0 = std::max(0, static_cast<int>(cy - outer - 1)), y1 = std::min(height_ - 1, static_cast<int>(cy + outer + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Two ramps one pixel wide, multiplied: with outer 10 and inner 8, distance 9 gives 1,
            // distance 10 gives 0.5 and distance 10.5 gives 0.
            const float coverage = std::clamp(outer - d + 0.5f, 0.0f, 1.0f) * std::clamp(d - inner + 0.5f, 0.0f, 1.0f);
            if (coverage > 0.0f) Blend(x, y, c, coverage);
        }
}

void Picture::FillRoundRect(float x, float y, float w, float h, float radius, const Rgba& c) {
    FillRoundRect(x, y, w, h, radius, [&c](float, float) { return c; });
}

void Picture::FillPolygon(const std::vector<float>& xy, const Rgba& c) {
    // Even-odd scanline fill with 4×4 supersampling per pixel.
    const size_t n = xy.size() / 2;
    if (n < 3) return;
    float minY = xy[1], maxY = xy[1];
    for (size_t i = 0; i < n; ++i) minY = std::min(minY, xy[i * 2 + 1]), maxY = std::max(maxY, xy[i * 2 + 1]);
    std::vector<float> coverage(static_cast<size_t>(width_));
    std::vector<float> crossings;
    for (int y = std::max(0, static_cast<int>(minY)); y <= std::min(height_ - 1, static_cast<int>(maxY)); ++y) {
        std::fill(coverage.begin(), coverage.end(), 0.0f);
        for (int sy = 0; sy < 4; ++sy) {
            const float py = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.0f;
            crossings.clear();
            for (size_t i = 0; i < n; ++i) {
                const float ax = xy[i * 2], ay = xy[i * 2 + 1];
                const float bx = xy[((i + 1) % n) * 2], by = xy[((i + 1) % n) * 2 + 1];
                // The half-open test counts a vertex shared by two edges once and skips horizontal
                // edges, so the division is never by zero.
                if ((ay <= py) != (by <= py)) crossings.push_back(ax + (py - ay) / (by - ay) * (bx - ax));
            }
            std::sort(crossings.begin(), crossings.end());
            // Sorted crossings pair up as entry and exit, which is the even-odd rule; the gaps
            // between pairs stay unpainted.
            for (size_t k = 0; k + 1 < crossings.size(); k += 2)
                for (int sx = 0; sx < width_ * 4; ++sx) {
                    const float px = (static_cast<float>(sx) + 0.5f) / 4.0f;
                    // Each of the 16 samples adds 1/16, so a pixel whose left half is covered ends
                    // at 0.5.
                    if (px >= crossings[k] && px < crossings[k + 1]) coverage[static_cast<size_t>(sx / 4)] += 1.0f / 16.0f;
                }
        }
        // Blended once per pixel, after all four sub-rows. Sixteen separate blends of 1/16 would
        // leave an opaque colour at only about 0.64 alpha.
        for (int x = 0; x < width_; ++x)
            if (coverage[static_cast<size_t>(x)] > 0.0f) Blend(x, y, c, coverage[static_cast<size_t>(x)]);
    }
}

float Picture::MeasureText(eng::FontFace& font, std::string_view utf8, float pixelSize) {
    float w = 0.0f;
    for (size_t pos = 0; pos < utf8.size();) w += font.Advance(NextCodePoint(utf8, pos)) * pixelSize;
    return w;
}

// Width grows in proportion to size, so one division is enough: 48 pixels measuring 600 wide with
// room for 400 becomes 32. Empty text measures 0 and keeps its size.
float Picture::FitSize(eng::FontFace& font, std::string_view utf8, float pixelSize, float maxWidth) {
    const float w = MeasureText(font, utf8, pixelSize);
    return w > maxWidth && w > 0.0f ? pixelSize * maxWidth / w : pixelSize;
}

void Picture::DrawGlyphs(eng::FontFace& font, std::string_view utf8, float x, float baseline, int size, float dx,
                         float dy, const Rgba& c, const Rgba* bottom, float spread) {
    eng::GlyphImage glyph;
    // The gradient runs from the estimated cap top down to the baseline; parts above or below are
    // clamped to the end colours.
    const float top = baseline - font.ascender() * 0.75f * static_cast<float>(size);
    const float span = font.ascender() * 0.75f * static_cast<float>(size);
    float pen = x;
    for (size_t pos = 0; pos < utf8.size();) {
        const char32_t cp = NextCodePoint(utf8, pos);
        if (font.Rasterize(cp, size, glyph)) {
            // The pen stays fractional and is rounded per glyph, so rounding errors do not add up
            // along the text.
            const int gx = static_cast<int>(std::lround(pen + dx)) + glyph.left;
            const int gy = static_cast<int>(std::lround(baseline + dy)) - glyph.top;
            const int r = static_cast<int>(std::ceil(spread));
            // The scan reaches r pixels beyond the bitmap, since a spread glyph is larger than its
            // source.
            for (int y = -r; y < glyph.height + r; ++y)
                for (int xx = -r; xx < glyph.width + r; ++xx) {
                    float cov = 0.0f;
                    if (spread <= 0.0f) {
                        if (y >= 0 && xx >= 0 && y < glyph.height && xx < glyph.width)
                            cov = glyph.coverage[static_cast<size_t>(y * glyph.width + xx)] / 255.0f;
                    } else {
                        // Dilation: the strongest coverage within the spread radius.
                        for (int oy = -r; oy <= r && cov < 1.0f; ++oy)
                            for (int ox = -r; ox <= r; ++ox) {
                                // Keeps the brush round: with spread 2, offset (1, 1) counts but
                                // (2, 1) does not, as 5 exceeds 4.
                                if (static_cast<float>(ox * ox + oy * oy) > spread * spread) continue;
                                const int sx = xx + ox, sy = y + oy;
                                if (sx < 0 || sy < 0 || sx >= glyph.width || sy >= glyph.height) continue;
                                cov = std::max(cov, glyph.coverage[static_cast<size_t>(sy * glyph.width + sx)] / 255.0f);
                            }
                    }
                    if (cov <= 0.0f) continue;
                    Rgba colour = c;
                    if (bottom) colour = Mix(c, *bottom, std::clamp((static_cast<float>(gy + y) - top) / span, 0.0f, 1.0f));
                    Blend(gx + xx, gy + y, colour, cov);
                }
        }
        // Advances even when the glyph gave no image, to stay in step with MeasureText.
        pen += font.Advance(cp) * static_cast<float>(size);
    }
}

void Picture::DrawTextCentred(eng::FontFace& font, std::string_view utf8, float cx, float cy, const TextStyle& style) {
    // Glyphs are rasterized at whole sizes, so the width below is measured at the rounded size to
    // keep the text centred.
    const int size = std::max(4, static_cast<int>(std::lround(style.pixelSize)));
    const float width = MeasureText(font, utf8, static_cast<float>(size));
    // Cap height is about three quarters of the ascender for Latin and digits.
    const float baseline = cy + font.ascender() * 0.75f * static_cast<float>(size) * 0.5f;
    const float x = cx - width / 2.0f;
    // Back to front: shadow, outline, fill. The shadow is spread by the outline width so that it
    // matches the outlined shape.
    if (style.shadowOffset > 0.0f)
        DrawGlyphs(font, utf8, x, baseline, size, style.shadowOffset, style.shadowOffset, style.shadow, nullptr,
                   style.outlineWidth);
    if (style.outlineWidth > 0.0f) DrawGlyphs(font, utf8, x, baseline, size, 0, 0, style.outline, nullptr, style.outlineWidth);
    DrawGlyphs(font, utf8, x, baseline, size, 0, 0, style.fill, style.fillBottom.r >= 0.0f ? &style.fillBottom : nullptr, 0.0f);
}

bool Picture::Save(const std::string& path) const {
    eng::PngImage png(width_, height_);
    for (size_t i = 0; i < pixels_.size(); ++i) {
        const Rgba& p = pixels_[i];
        // Clamped before the cast because a value outside 0..1 would not fit a byte; 0.5 rounds to
        // 128.
        png.rgba[i * 4 + 0] = static_cast<uint8_t>(std::lround(std::clamp(p.r, 0.0f, 1.0f) * 255.0f));
        png.rgba[i * 4 + 1] = static_cast<uint8_t>(std::lround(std::clamp(p.g, 0.0f, 1.0f) * 255.0f));
        png.rgba[i * 4 + 2] = static_cast<uint8_t>(std::lround(std::clamp(p.b, 0.0f, 1.0f) * 255.0f));
        png.rgba[i * 4 + 3] = static_cast<uint8_t>(std::lround(std::clamp(p.a, 0.0f, 1.0f) * 255.0f));
    }
    return png.Save(path);
}

}  // namespace assetgen
