/*
 * Wraps one FreeType face and answers in two kinds of unit: ems for metrics, advances and
 * outlines, whole pixels for rendered glyphs. Open must succeed first; until then the metrics
 * return fixed fallbacks and the glyph calls return false. The em values are read unscaled and
 * divided by unitsPerEm, so they do not depend on the size Rasterize last set. Glyph loads share
 * the face's single glyph slot, so each method copies out what it needs before it returns.
 */
#include "engine/gfx/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <array>
#include <unordered_map>

namespace eng {

struct FontFace::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int pixelSize = 0;
    float unitsPerEm = 1000.0f;
    std::array<float, 128> asciiAdvance{};  // negative: not yet known
    std::unordered_map<char32_t, float> advances;
};

FontFace::FontFace() : impl_(std::make_unique<Impl>()) { impl_->asciiAdvance.fill(-1.0f); }

FontFace::~FontFace() {
    // The face goes first: closing the library also destroys its faces, which would leave this
    // pointer dangling.
    if (impl_->face) FT_Done_Face(impl_->face);
    if (impl_->library) FT_Done_FreeType(impl_->library);
}

// The new face is opened before the old one is closed, so a failed call leaves the earlier font,
// its path and its cached advances in use.
bool FontFace::Open(const std::string& path, std::string* error) {
    if (!impl_->library && FT_Init_FreeType(&impl_->library) != 0) {
        if (error) *error = "FreeType did not start";
        return false;
    }
    FT_Face face = nullptr;
    if (path.empty() || FT_New_Face(impl_->library, path.c_str(), 0, &face) != 0) {
        if (error) *error = "cannot open font '" + path + "'";
        return false;
    }
    if (impl_->face) FT_Done_Face(impl_->face);
    impl_->face = face;
    impl_->pixelSize = 0;
    // A bitmap-only font may report 0 units; 1000 then keeps the divisions defined.
    impl_->unitsPerEm = face->units_per_EM > 0 ? static_cast<float>(face->units_per_EM) : 1000.0f;
    impl_->asciiAdvance.fill(-1.0f);
    impl_->advances.clear();
    path_ = path;
    return true;
}

bool FontFace::isOpen() const { return impl_->face != nullptr; }

bool FontFace::HasGlyph(char32_t c) const { return impl_->face && FT_Get_Char_Index(impl_->face, c) != 0; }

float FontFace::Advance(char32_t c) {
    if (!impl_->face) return 0.5f;
    if (c < 128 && impl_->asciiAdvance[c] >= 0.0f) return impl_->asciiAdvance[c];
    if (c >= 128) {
        if (auto it = impl_->advances.find(c); it != impl_->advances.end()) return it->second;
    }
    // The 0.5 em fallback is cached like a real advance, so a failing glyph is tried once per
    // opened font. An advance of 512 in a font of 2048 units gives 0.25.
    float advance = 0.5f;
    if (FT_Load_Char(impl_->face, c, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0)
        advance = static_cast<float>(impl_->face->glyph->advance.x) / impl_->unitsPerEm;
    if (c < 128) impl_->asciiAdvance[c] = advance;
    else impl_->advances.emplace(c, advance);
    return advance;
}

float FontFace::ascender() const {
    return impl_->face ? static_cast<float>(impl_->face->ascender) / impl_->unitsPerEm : 0.88f;
}

// FreeType counts descents as negative, so -400 in a font of 2000 units becomes 0.2.
float FontFace::descender() const {
    return impl_->face ? -static_cast<float>(impl_->face->descender) / impl_->unitsPerEm : 0.12f;
}

float FontFace::lineHeight() const {
    return impl_->face ? static_cast<float>(impl_->face->height) / impl_->unitsPerEm : 1.2f;
}

bool FontFace::Rasterize(char32_t c, int pixelSize, GlyphImage& out) {
    FT_Face face = impl_->face;
    if (!face || pixelSize <= 0) return false;
    if (impl_->pixelSize != pixelSize) {
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
        impl_->pixelSize = pixelSize;
    }
    const FT_UInt index = FT_Get_Char_Index(face, c);
    // Index 0 is the font's missing-glyph shape, which would otherwise be drawn in place of the
    // character.
    if (index == 0) return false;
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0) return false;
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.left = face->glyph->bitmap_left;
    out.top = face->glyph->bitmap_top;
    out.coverage.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        // Rows may be padded, so they lie pitch bytes apart, while coverage is packed at the
        // glyph's width.
        const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < out.width; ++x) out.coverage[static_cast<size_t>(y * out.width + x)] = row[x];
    }
    return true;
}

namespace {

// Carries the state between FreeType's callbacks. They receive a curve's control and end points
// but not its start, so last keeps it.
struct OutlineWalk {
    std::vector<std::vector<OutlinePoint>>* contours;
    float scale;
    int steps;
    OutlinePoint last;
    void Add(OutlinePoint p) {
        contours->back().push_back(p);
        last = p;
    }
    OutlinePoint At(const FT_Vector* v) const {
        return {static_cast<float>(v->x) * scale, static_cast<float>(v->y) * scale};
    }
};

int MoveTo(const FT_Vector* to, void* user) {
    auto& w = *static_cast<OutlineWalk*>(user);
    w.contours->emplace_back();
    w.Add(w.At(to));
    return 0;
}

int LineTo(const FT_Vector* to, void* user) {
    auto& w = *static_cast<OutlineWalk*>(user);
    w.Add(w.At(to));
    return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto& w = *static_cast<OutlineWalk*>(user);
    const OutlinePoint a = w.last, b = w.At(control), c = w.At(to);
    // Starts at 1 because the start point is already stored. With 2 steps, t = 0.5 mixes a quarter
    // of a, half of b and a quarter of c, and t = 1 lands exactly on c.
    for (int i = 1; i <= w.steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(w.steps), u = 1.0f - t;
        w.Add({u * u * a.x + 2 * u * t * b.x + t * t * c.x, u * u * a.y + 2 * u * t * b.y + t * t * c.y});
    }
    return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto& w = *static_cast<OutlineWalk*>(user);
    const OutlinePoint a = w.last, b = w.At(c1), c = w.At(c2), d = w.At(to);
    for (int i = 1; i <= w.steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(w.steps), u = 1.0f - t;
        w.Add({u * u * u * a.x + 3 * u * u * t * b.x + 3 * u * t * t * c.x + t * t * t * d.x,
               u * u * u * a.y + 3 * u * u * t * b.y + 3 * u * t * t * c.y + t * t * t * d.y});
    }
    return 0;
}

}  // namespace

bool FontFace::Outline(char32_t c, std::vector<std::vector<OutlinePoint>>& contours, int curveSteps) {
    contours.clear();
    FT_Face face = impl_->face;
    if (!face || FT_Load_Char(face, c, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) return false;
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    FT_Outline_Funcs funcs{};
    funcs.move_to = MoveTo;
    funcs.line_to = LineTo;
    funcs.conic_to = ConicTo;
    funcs.cubic_to = CubicTo;
    // At 0 steps the curve loops would add nothing, not even the end point, hence the floor of 1.
    OutlineWalk walk{&contours, 1.0f / impl_->unitsPerEm, curveSteps < 1 ? 1 : curveSteps, {}};
    if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &walk) != 0) return false;
    // The decomposition repeats the first point at the end of each contour.
    for (auto& contour : contours) {
        // Exact comparison works because both ends come from the same font coordinates, and a
        // curve's last step has u = 0.
        if (contour.size() > 1 && contour.front().x == contour.back().x && contour.front().y == contour.back().y)
            contour.pop_back();
    }
    // Fewer than three points enclose no area. When no contour survives, as for a space, the
    // result is false.
    std::erase_if(contours, [](const std::vector<OutlinePoint>& k) { return k.size() < 3; });
    return !contours.empty();
}

}  // namespace eng
