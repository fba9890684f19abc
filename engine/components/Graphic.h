#pragma once
// Base of the drawn user-interface elements (pictures and texts).
#include <memory>

#include "engine/Assets.h"
#include "engine/Object.h"

namespace eng {

class Graphic : public ComponentOf<Graphic> {
public:
    static constexpr const char* kTypeName = "Graphic";
    static void Describe(Fields<Graphic>& f);

    Color color{1.0f, 1.0f, 1.0f, 1.0f};  // tint; alpha is the element's own opacity
    bool raycastTarget = true;             // takes pointer hits
    std::shared_ptr<Material> material;    // none: the default UI look

    // Opacity the element is drawn with: its colour's alpha times its canvas groups'.
    float effectiveAlpha() const;
    Color effectiveColor() const;
    // Material to draw with, made on first use when none was assigned, so that code
    // can set properties such as "_MainTex" on it.
    Material& GetModifiableMaterial();
};

}  // namespace eng
