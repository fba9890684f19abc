/*
 * Names the sprite's fields and derives its size from pixels: 200 by 50 at 100 pixels per unit
 * gives 2 by 0.5.
 */
#include "engine/components/SpriteRenderer.h"

namespace eng {

void SpriteRenderer::Describe(Fields<SpriteRenderer>& f) {
    f("sprite", &SpriteRenderer::sprite)("color", &SpriteRenderer::color)("flipX", &SpriteRenderer::flipX)(
        "flipY", &SpriteRenderer::flipY)("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit);
}

Vec2 SpriteRenderer::spriteSize() const {
    if (!sprite || pixelsPerUnit <= 0.0f) return Vec2(0.0f);
    return Vec2(sprite->rect.width, sprite->rect.height) / pixelsPerUnit;
}

}  // namespace eng
