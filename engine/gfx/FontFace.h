#pragma once
// One scalable font, opened through FreeType. Metrics are given in ems (multiply
// by the font size); advances are the unhinted design advances, so that a text
// measures the same at every pixel size and the laid-out glyphs of a rasterised
// size land where the measure said.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct GlyphImage {
    int width = 0;   // pixels
    int height = 0;  // pixels
    int left = 0;    // pixels from the pen position to the bitmap's left edge
    int top = 0;     // pixels from the baseline up to the bitmap's top row
    std::vector<uint8_t> coverage;  // width × height, top row first
};

struct OutlinePoint {
    float x = 0.0f;  // ems
    float y = 0.0f;  // ems, up from the baseline
};

class FontFace {
public:
    FontFace();
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // A font file that covers Japanese, found through fontconfig: IPA Gothic first,
    // then any font for the Japanese language, then the default sans-serif. Empty
    // when fontconfig knows no font at all.
    static std::string FindJapaneseFont();

    bool Open(const std::string& path, std::string* error = nullptr);
    bool isOpen() const;
    const std::string& path() const { return path_; }

    bool HasGlyph(char32_t codePoint) const;
    float Advance(char32_t codePoint);  // ems
    float ascender() const;   // ems above the baseline
    float descender() const;  // ems below the baseline (positive)
    float lineHeight() const;  // ems from one baseline to the next

    // The glyph's coverage at `pixelSize` pixels per em; false for a glyph the font
    // cannot draw. `out` keeps its storage between calls.
    bool Rasterize(char32_t codePoint, int pixelSize, GlyphImage& out);
    // The glyph's outline as closed polygons in ems, curves flattened into
    // `curveSteps` segments each; false for a glyph without an outline.
    bool Outline(char32_t codePoint, std::vector<std::vector<OutlinePoint>>& contours, int curveSteps = 8);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string path_;
};

}  // namespace eng
