#pragma once
// Draws a sprite in the world, centred on its object, facing the object's −z side.
#include <memory>

#include "engine/components/Renderer.h"

namespace eng {

class SpriteRenderer : public ComponentOf<SpriteRenderer, Renderer> {
public:
    static constexpr const char* kTypeName = "SpriteRenderer";
    static void Describe(Fields<SpriteRenderer>& f);

    std::shared_ptr<Sprite> sprite;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};  // tint; alpha is the opacity
    bool flipX = false;
    bool flipY = false;
    float pixelsPerUnit = 100.0f;  // sprite pixels per world unit

    // Size of the sprite in its object's space (scale not applied); zero without a sprite.
    Vec2 spriteSize() const;
};

}  // namespace eng
