#pragma once
// Turns the collected canvases into a draw list: images (sprite, texture or plain
// colour; simple, preserved-aspect and filled), raw images (such as a camera's
// target texture), texts, the caret of the focused text field, and the look of
// pressed and switched-off controls. Group opacity multiplies every colour.
#include <functional>
#include <vector>

#include "engine/ui/TextLayout.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiTree.h"

namespace eng {

class UiInput;
class Image;
class RawImage;
class Text;

class UiPainter {
public:
    using TextureSize = std::function<Vec2(const std::shared_ptr<Texture>& texture)>;

    UiPainter(TextLayout& layout, GlyphAtlas& atlas) : layout_(layout), atlas_(atlas) { quads_.reserve(1024); }

    // Pixel size of a texture (loading it if need be); by default the texture's own fields.
    void SetTextureSize(TextureSize size) { textureSize_ = std::move(size); }
    // `screenSize` in pixels sets how finely text is rasterised; `time` blinks the caret.
    void Paint(const UiTree& tree, const Vec2& screenSize, const UiInput* input, float time, UiDrawList& out);

    static constexpr float kPressedTint = 0.78f;
    static constexpr float kDisabledAlpha = 0.5f;
    static constexpr float kWidePlainPixels = 256.0f * 256.0f;  // a plain area this large keeps apart from pictures

private:
    void Node(const UiNode& node, const UiInput* input, float time);
    void PaintImage(const UiNode& node, const Image& image, Color colour);
    void PaintRawImage(const UiNode& node, const RawImage& image, Color colour);
    void PaintText(const UiNode& node, const Text& text, Color colour, bool caret, float time);
    // Opens a batch for the quads that follow, unless the open one can take them.
    // `pixels`: the area the quads cover on the screen.
    void Use(const UiNode& node, UiSource source, const std::shared_ptr<Texture>* texture = nullptr, float pixels = 0.0f);
    void Quad(const Rect& r, float u0, float v0, float u1, float v1, const Color& c);
    void Fan(const Rect& r, float fill, int origin, bool clockwise, float u0, float v0, float u1, float v1, const Color& c);
    Vec2 SizeOf(const std::shared_ptr<Texture>& texture) const;

    TextLayout& layout_;
    GlyphAtlas& atlas_;
    TextureSize textureSize_;
    UiDrawList* out_ = nullptr;
    float pixelsPerUnit_ = 1.0f;
    float source_ = 0.0f;  // of the quads being added
    std::vector<TextQuad> quads_;
};

}  // namespace eng
