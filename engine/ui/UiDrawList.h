#pragma once
// What the canvases look like this frame, as textured triangles in canvas units,
// grouped into batches that share a texture, a canvas and a clip rectangle. Made
// without any GPU, so that tests can read what would be drawn.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Assets.h"

namespace eng {

struct UiVertex {
    float x, y;  // canvas units
    float u, v;
    uint8_t r, g, b, a;
    float coverage;  // 1: the texture is the glyph atlas and gives coverage only
};

enum class UiTextureKind : uint8_t { White, Texture, GlyphAtlas };

struct UiBatch {
    UiTextureKind kind = UiTextureKind::White;
    const std::shared_ptr<Texture>* texture = nullptr;  // kind Texture; lives at least for the frame
    Vec2 canvasSize{720.0f, 1280.0f};
    Rect clip;  // canvas units; only when clipped
    bool clipped = false;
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
