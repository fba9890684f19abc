/*
 * Walks the tree in drawing order and appends vertices, indices and batches to a draw list. Paint
 * fixes the scale for each node, Node works out the tint and picks a painter for each graphic, and
 * the painter calls Use before adding its shapes with Quad or Fan. That order is required: Use
 * sets source_ for the vertices and makes sure a fitting batch is last, and Quad and Fan add their
 * index counts to that last batch. out_ is set only while Paint runs.
 */
#include "engine/ui/UiPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/components/Canvas.h"
#include "engine/components/Image.h"
#include "engine/components/InputField.h"
#include "engine/components/RawImage.h"
#include "engine/components/Selectable.h"
#include "engine/components/Text.h"
#include "engine/ui/UiInput.h"

namespace eng {
namespace {

// Clamps before scaling, so a colour above 1 cannot wrap around; 0.5 becomes 127.5 and rounds to
// 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

bool SameClip(const UiBatch& b, const UiNode& n) {
    if (b.clipped != n.clipped) return false;
    // The rectangles matter only when clipping is on; two unclipped entries match whatever their
    // clip fields hold.
    return !n.clipped || (b.clip == n.clip);
}

}  // namespace

Vec2 UiPainter::SizeOf(const std::shared_ptr<Texture>& texture) const {
    if (!texture) return Vec2(1.0f);
    if (textureSize_) return textureSize_(texture);
    // At least 1 each way, because the callers divide by the size.
    return Vec2(static_cast<float>(std::max(texture->width, 1)), static_cast<float>(std::max(texture->height, 1)));
}

void UiPainter::Paint(const UiTree& tree, const Vec2& screenSize, const UiInput* input, float time, UiDrawList& out) {
    // A glyph atlas that starts again while the list is made would leave earlier
    // glyphs pointing at nothing: make the list once more.
    for (int attempt = 0; attempt < 2; ++attempt) {
        out.Clear();
        out_ = &out;
        const uint32_t generation = atlas_.generation();
        for (const UiNode& node : tree.nodes()) {
            // A screen 1440 pixels wide over a reference width of 720 gives 2 pixels per unit.
            // Text rasterising and the wide-area test both use it.
            pixelsPerUnit_ = node.canvas->referenceWidth > 0.0f ? screenSize.x / node.canvas->referenceWidth : 1.0f;
            Node(node, input, time);
        }
        // An unchanged generation means the glyph coordinates written so far still hold. The
        // second attempt's list is kept either way.
        if (atlas_.generation() == generation) break;
    }
    out_ = nullptr;
}

void UiPainter::Node(const UiNode& node, const UiInput* input, float time) {
    Color tint{1, 1, 1, 1};
    if (const Selectable* control = node.object->GetComponent<Selectable>(); control && control->enabled()) {
        // Tested before the press, so a switched-off control never shows the pressed look. The
        // tint reaches only graphics on the control's own object, not those on its children.
        if (!control->IsInteractable()) tint = {kPressedTint, kPressedTint, kPressedTint, kDisabledAlpha};
        else if (input && input->IsPressed(*node.object)) tint = {kPressedTint, kPressedTint, kPressedTint, 1.0f};
    }
    const InputField* focused = input ? input->focusedField() : nullptr;
    for (const auto& c : node.object->components()) {
        const auto* graphic = dynamic_cast<const Graphic*>(c.get());
        if (!graphic || !graphic->enabled()) continue;
        Color colour = graphic->effectiveColor();
        colour = {colour.r * tint.r, colour.g * tint.g, colour.b * tint.b, colour.a * tint.a};
        // A fully transparent graphic adds no vertices and opens no batch. HitTest does not look
        // at colour, so it can still take presses.
        if (colour.a <= 0.0f) continue;
        if (const auto* image = dynamic_cast<const Image*>(graphic)) PaintImage(node, *image, colour);
        else if (const auto* raw = dynamic_cast<const RawImage*>(graphic)) PaintRawImage(node, *raw, colour);
        else if (const auto* text = dynamic_cast<const Text*>(graphic))
            PaintText(node, *text, colour, focused && focused->textComponent == text, time);
    }
}

void UiPainter::Use(const UiNode& node, UiSource source, const std::shared_ptr<Texture>* texture, float pixels) {
    // Set before any return, because vertices of different sources may share one batch.
    source_ = static_cast<float>(source);
    const Vec2 size = node.canvas->areaSize();
    // A picture source without a texture counts as plain colour here.
    const UiTextureKind kind = source == UiSource::Glyphs ? UiTextureKind::GlyphAtlas
                               : source == UiSource::Texture && texture ? UiTextureKind::Texture
                                                                        : UiTextureKind::White;
    // At one pixel per unit, a 300 by 300 area (90000) is wide and a 200 by 200 one (40000) is
    // not.
    const bool wide = kind == UiTextureKind::White && pixels >= kWidePlainPixels;
    if (!out_->batches.empty()) {
        // Only the last batch is considered; joining an earlier one would change what is drawn on
        // top.
        UiBatch& b = out_->batches.back();
        if (b.canvasSize == size && SameClip(b, node)) {
            // A small plain area joins any batch with the same canvas size and clip, a wide one
            // only a batch without a texture. Joining marks the batch wide so that no picture can
            // claim it later.
            if (kind == UiTextureKind::White && (!wide || b.kind == UiTextureKind::White)) {
                b.widePlain = b.widePlain || wide;
                return;  // plain colour ignores the texture
            }
            // A batch of small plain areas takes on the first texture that comes along. Its
            // earlier vertices are marked as colour only, so they look the same. A small panel
            // followed by a picture thus makes one batch, and text after that starts a second.
            if (b.kind == UiTextureKind::White && !b.widePlain) {
                b.kind = kind;
                b.texture = texture;
                return;
            }
            // Glyph batches carry a null texture pointer, so the kind has to be tested before the
            // pointers are followed. Pictures match by the texture itself, so two components
            // sharing one can share a batch.
            if (b.kind == kind && (kind == UiTextureKind::GlyphAtlas || b.texture->get() == texture->get())) return;
        }
    }
    UiBatch batch;
    batch.kind = kind;
    batch.texture = kind == UiTextureKind::Texture ? texture : nullptr;
    batch.canvasSize = size;
    batch.clip = node.clip;
    batch.clipped = node.clipped;
    batch.widePlain = wide;
    batch.firstIndex = static_cast<uint32_t>(out_->indices.size());
    out_->batches.push_back(batch);
}

void UiPainter::Quad(const Rect& r, float u0, float v0, float u1, float v1, const Color& c) {
    const auto base = static_cast<uint32_t>(out_->vertices.size());
    const uint8_t cr = Byte(c.r), cg = Byte(c.g), cb = Byte(c.b), ca = Byte(c.a);
    out_->vertices.push_back({r.x, r.y, u0, v0, cr, cg, cb, ca, source_});
    out_->vertices.push_back({r.x + r.width, r.y, u1, v0, cr, cg, cb, ca, source_});
    out_->vertices.push_back({r.x + r.width, r.y + r.height, u1, v1, cr, cg, cb, ca, source_});
    out_->vertices.push_back({r.x, r.y + r.height, u0, v1, cr, cg, cb, ca, source_});
    // Two triangles over the four corners, which run counterclockwise from the bottom left: with
    // base 4 the indices are 4, 5, 6 and 4, 6, 7.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) out_->indices.push_back(base + i);
    out_->batches.back().indexCount += 6;
}

void UiPainter::Fan(const Rect& r, float fill, int origin, bool clockwise, float u0, float v0, float u1, float v1,
                    const Color& c) {
    // Radial fill: a fan from the centre, starting at the origin edge's middle.
    static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
    // One segment for each 64th of a turn, so none spans more than 5.625 degrees; a fill of 0.25
    // gives 16.
    const int segments = std::max(1, static_cast<int>(std::ceil(64.0f * fill)));
    const Vec2 centre(r.x + r.width / 2, r.y + r.height / 2);
    const float hw = r.width / 2, hh = r.height / 2;
    auto edgePoint = [&](float degrees) {
        const float a = glm::radians(degrees);
        const float cx = std::cos(a), sy = std::sin(a);
        // The ray stops at whichever side it meets first. With half sizes 50 and 20 at 45 degrees
        // the distances are about 70.7 and 28.3, so the point lies on the top edge, 20 right of
        // the centre. The large constant stands for a side the ray runs parallel to.
        const float t = std::min(std::fabs(cx) > 1e-6f ? hw / std::fabs(cx) : 1e30f, std::fabs(sy) > 1e-6f ? hh / std::fabs(sy) : 1e30f);
        return centre + Vec2(cx, sy) * t;
    };
    const uint8_t cr = Byte(c.r), cg = Byte(c.g), cb = Byte(c.b), ca = Byte(c.a);
    auto vertex = [&](const Vec2& p) {
        // Texture coordinates follow the position within the whole rectangle, so a partial fan
        // uncovers the picture without distorting it.
        const float fu = r.width > 0 ? (p.x - r.x) / r.width : 0, fv = r.height > 0 ? (p.y - r.y) / r.height : 0;
        out_->vertices.push_back({p.x, p.y, u0 + (u1 - u0) * fu, v0 + (v1 - v0) * fv, cr, cg, cb, ca, source_});
        return static_cast<uint32_t>(out_->vertices.size() - 1);
    };
    const float start = kStart[std::clamp(origin, 0, 3)];
    // Angles grow counterclockwise because y points up, hence the negative sweep for clockwise.
    const float sweep = (clockwise ? -360.0f : 360.0f) * fill;
    const uint32_t middle = vertex(centre);
    uint32_t previous = vertex(edgePoint(start));
    for (int i = 1; i <= segments; ++i) {
        const uint32_t next = vertex(edgePoint(start + sweep * static_cast<float>(i) / static_cast<float>(segments)));
        out_->indices.insert(out_->indices.end(), {middle, previous, next});
        out_->batches.back().indexCount += 3;
        previous = next;
    }
}

void UiPainter::PaintImage(const UiNode& node, const Image& image, Color colour) {
    Rect r = node.canvasRect;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    const std::shared_ptr<Texture>* texture = nullptr;
    if (image.sprite && image.sprite->texture) {
        texture = &image.sprite->texture;
        const Vec2 size = SizeOf(*texture);
        const Rect& s = image.sprite->rect;
        // An empty sprite rectangle leaves the whole texture in use. One at (64, 0) sized 64 by 32
        // in a 256 by 128 texture gives u 0.25 to 0.5 and v 0 to 0.25.
        if (s.width > 0 && s.height > 0) {
            u0 = s.x / size.x, v0 = s.y / size.y, u1 = (s.x + s.width) / size.x, v1 = (s.y + s.height) / size.y;
        }
        if (image.preserveAspect) {
            const float aspect = s.width > 0 && s.height > 0 ? s.width / s.height : size.x / size.y;
            // The longer side shrinks and the picture is centred: a square picture in a 200 by 100
            // element becomes 100 wide and moves right by 50.
            if (r.width / std::max(r.height, 1e-6f) > aspect) {
                const float w = r.height * aspect;
                r.x += (r.width - w) / 2, r.width = w;
            } else {
                const float h = r.width / aspect;
                r.y += (r.height - h) / 2, r.height = h;
            }
        }
    } else if (image.material && image.material->mainTexture) {
        texture = &image.material->mainTexture;
    } else if (image.sprite) {
        return;  // a sprite without a picture shows nothing
    }
    // The area is that of the full rectangle after the aspect is applied, before any fill cuts it
    // down.
    Use(node, texture ? UiSource::Texture : UiSource::Colour, texture, r.width * r.height * pixelsPerUnit_ * pixelsPerUnit_);
    if (image.type != ImageType::Filled) {
        Quad(r, u0, v0, u1, v1, colour);
        return;
    }
    const float fill = image.fillAmount();
    if (fill <= 0.0f) return;
    switch (image.fillMethod) {
        case FillMethod::Horizontal: {
            // Rectangle and texture are cut by the same share, so the picture is uncovered rather
            // than squeezed: a fill of 0.25 on 200 units draws 50 units with the first quarter of
            // u. Origin 1 keeps the right end instead.
            const float w = r.width * fill, du = (u1 - u0) * fill;
            if (image.fillOrigin == 1) Quad({r.x + r.width - w, r.y, w, r.height}, u1 - du, v0, u1, v1, colour);
            else Quad({r.x, r.y, w, r.height}, u0, v0, u0 + du, v1, colour);
            break;
        }
        case FillMethod::Vertical: {
            // The same cut along y; origin 1 keeps the top end.
            const float h = r.height * fill, dv = (v1 - v0) * fill;
            if (image.fillOrigin == 1) Quad({r.x, r.y + r.height - h, r.width, h}, u0, v1 - dv, u1, v1, colour);
            else Quad({r.x, r.y, r.width, h}, u0, v0, u1, v0 + dv, colour);
            break;
        }
        default:
            Fan(r, fill, image.fillOrigin, image.fillClockwise, u0, v0, u1, v1, colour);
            break;
    }
}

void UiPainter::PaintRawImage(const UiNode& node, const RawImage& image, Color colour) {
    // The image's own texture wins over its material's; with neither, the rectangle is filled with
    // plain colour.
    const std::shared_ptr<Texture>* texture = image.texture ? &image.texture
                                              : image.material && image.material->mainTexture ? &image.material->mainTexture
                                                                                                : nullptr;
    Use(node, texture ? UiSource::Texture : UiSource::Colour, texture,
        node.canvasRect.width * node.canvasRect.height * pixelsPerUnit_ * pixelsPerUnit_);
    const Rect& uv = image.uvRect;
    Quad(node.canvasRect, uv.x, uv.y, uv.x + uv.width, uv.y + uv.height, colour);
}

void UiPainter::PaintText(const UiNode& node, const Text& text, Color colour, bool caret, float time) {
    // Empty text is still laid out when a caret is wanted, since Layout supplies its position.
    if (text.text.empty() && !caret) return;
    quads_.clear();
    const Vec2 end = layout_.Layout(text, text.text, node.canvasRect, colour, pixelsPerUnit_, atlas_, quads_);
    Use(node, UiSource::Glyphs);
    for (const TextQuad& q : quads_) Quad(q.rect, q.u0, q.v0, q.u1, q.v1, q.color);
    // Visible for the first 0.55 of each second.
    if (caret && std::fmod(time, 1.0f) < 0.55f) {
        // The caret: a thin bar after the last character, the height of the font.
        const float h = text.fontSize;
        Use(node, UiSource::Colour);
        // The bar starts below the baseline and is one font size tall: at size 50 it begins 9
        // units down and is 3 wide. Small fonts keep a width of 2.
        Quad({end.x + 1.0f, end.y - h * 0.18f, std::max(2.0f, text.fontSize * 0.06f), h}, 0, 0, 1, 1, colour);
    }
}

}  // namespace eng
