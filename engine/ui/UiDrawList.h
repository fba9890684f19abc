#pragma once
// What the canvases look like this frame, as textured triangles in canvas units,
// grouped into batches that share a picture, a canvas and a clip rectangle; text
// and plain colour go with whatever batch is open. Made
// without any GPU, so that tests can read what would be drawn.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Assets.h"

namespace eng {

// What a vertex's pixels take their colour from: the batch's texture (a picture, or
// the glyph atlas's coverage) or the vertex colour alone. Plain colour joins any
// batch, so only a change of texture starts one; but a wide plain area (a panel's
// dimming of the screen) keeps to batches without a texture, which are drawn
// without a texture read: on a software renderer that read is most of a pixel's cost.
enum class UiSource : uint8_t { Texture = 0, Glyphs = 1, Colour = 2 };

// The texture a batch binds: none yet (plain colour only), a picture or the glyph atlas.
enum class UiTextureKind : uint8_t { White, Texture, GlyphAtlas };

struct UiVertex {
    float x, y;  // canvas units
    float u, v;
    uint8_t r, g, b, a;
    float source;  // a UiSource
};

struct UiBatch {
    UiTextureKind kind = UiTextureKind::White;
    const std::shared_ptr<Texture>* texture = nullptr;  // kind Texture; lives at least for the frame
    Vec2 canvasSize{720.0f, 1280.0f};
    Rect clip;  // canvas units; only when clipped
    bool clipped = false;
    bool widePlain = false;  // holds a wide plain-colour area: no picture joins it
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiBatch> batches;
    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
};

}  // namespace eng
