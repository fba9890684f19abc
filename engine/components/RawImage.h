#pragma once
// A texture drawn into the element's rectangle, such as the picture a camera
// renders into its target texture.
#include <memory>

#include "engine/components/Graphic.h"

namespace eng {

class RawImage : public ComponentOf<RawImage, Graphic> {
public:
    static constexpr const char* kTypeName = "RawImage";
    static void Describe(Fields<RawImage>& f);

    std::shared_ptr<Texture> texture;
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // part of the texture shown, in texture fractions
};

}  // namespace eng
