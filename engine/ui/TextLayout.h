#pragma once
// Lays out a Text element's string with the font's real advances: rich-text colour
// and size tags, line breaks at the element's width (between words, and between
// East Asian characters where Japanese line breaking allows), the nine alignments
// and the line spacing. The same layout answers measures for the layout groups and
// places the glyphs drawn.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/gfx/FontFace.h"
#include "engine/ui/GlyphAtlas.h"

namespace eng {

class Text;

struct TextQuad {
    Rect rect;   // canvas units
    float u0, v0, u1, v1;
    Color color;
};

class TextLayout {
public:
    explicit TextLayout(FontFace& font) : font_(font) {
        glyphs_.reserve(1024);
        lines_.reserve(64);
    }

    // Size of `text` (canvas units) when lines may be `maxWidth` wide.
    Vec2 Measure(const Text& text, float maxWidth);
    // Glyph quads of `utf8` laid out in `rect` with the element's settings, tinted
    // `tint` (the element's drawn colour), rasterised for `pixelsPerUnit` screen
    // pixels per canvas unit. Returns where a caret after the text would stand (the
    // pen position on the last line's baseline) in canvas units.
    Vec2 Layout(const Text& text, std::string_view utf8, const Rect& rect, const Color& tint, float pixelsPerUnit,
                GlyphAtlas& atlas, std::vector<TextQuad>& out);
    float lineHeight(const Text& text) const;
    // The lines `text` breaks into when lines may be `maxWidth` wide, as UTF-8.
    void LineTexts(const Text& text, float maxWidth, std::vector<std::string>& out);

private:
    struct Glyph {
        char32_t c;
        Color color;  // multiplies the tint
        float size;   // canvas units per em
        float x;      // pen position on its line
        float advance;
    };
    struct Line {
        int first = 0, end = 0;
        float width = 0;   // without trailing spaces
        float height = 0;  // baseline to baseline
        float ascent = 0;
        float descent = 0;
    };
    void Build(const Text& text, std::string_view utf8, float maxWidth);
    void EndLine(int end, float spacing);
    void Finish(Line& line, int end, float spacing);
    int WrapPoint(char32_t c, int lastBreak) const;
    float Replace(int first);
    void AvoidShortTail(float maxWidth, float spacing);

    FontFace& font_;
    std::vector<Glyph> glyphs_;
    std::vector<Line> lines_;
    std::vector<Color> colours_;
    std::vector<float> sizes_;
};

}  // namespace eng
