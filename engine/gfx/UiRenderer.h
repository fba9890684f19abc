#pragma once
// Draws a UI draw list over the frame: one draw per batch, clipped by scissor, with
// the glyph atlas kept on the GPU and refreshed where new glyphs were added.
#include <string>

#include "engine/gfx/ShaderProgram.h"
#include "engine/gfx/TextureCache.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/UiDrawList.h"

namespace eng {

class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool Init(ShaderDialect dialect, std::string& error);
    // Draws into the bound framebuffer of `screenSize` pixels.
    void Draw(const UiDrawList& list, GlyphAtlas& atlas, TextureCache& textures, const Vec2& screenSize);
    int drawCalls() const { return drawCalls_; }

private:
    void UploadAtlas(GlyphAtlas& atlas);

    ShaderProgram program_, plain_;
    unsigned vertexArray_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0, atlasTexture_ = 0;
    size_t vertexCapacity_ = 0, indexCapacity_ = 0;
    uint32_t atlasGeneration_ = ~0u;
    int canvasSizeLocation_ = -1, plainCanvasSizeLocation_ = -1;
    int drawCalls_ = 0;
};

}  // namespace eng
