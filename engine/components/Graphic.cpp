/*
 * Combines a drawn element's own tint with the opacity of its canvas groups, and creates its
 * material on demand.
 */
#include "engine/components/Graphic.h"

#include <algorithm>

#include "engine/components/CanvasGroup.h"

namespace eng {

void Graphic::Describe(Fields<Graphic>& f) {
    f("color", &Graphic::color)("raycastTarget", &Graphic::raycastTarget)("material", &Graphic::material);
}

float Graphic::effectiveAlpha() const {
    // A colour alpha of 0.8 under a group of alpha 0.5 gives 0.4.
    return std::clamp(color.a, 0.0f, 1.0f) * CanvasGroup::EffectiveAlpha(gameObject());
}

Color Graphic::effectiveColor() const {
    Color c = color;
    c.a = effectiveAlpha();
    return c;
}

Material& Graphic::GetModifiableMaterial() {
    if (!material) material = std::make_shared<Material>();
    // An assigned material is returned itself, not a copy, so changes show wherever it is shared.
    return *material;
}

}  // namespace eng
