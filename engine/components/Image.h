#pragma once
// A picture in the user interface: a sprite (or plain colour without one) drawn
// into the element's rectangle; a filled image shows only `fillAmount` of it.
#include <cstdint>
#include <memory>

#include "engine/components/Graphic.h"

namespace eng {

enum class ImageType : int32_t { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod : int32_t { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image : public ComponentOf<Image, Graphic> {
public:
    static constexpr const char* kTypeName = "Image";
    static void Describe(Fields<Image>& f);

    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;  // scene field "imageType"
    FillMethod fillMethod = FillMethod::Radial360;
    int32_t fillOrigin = 0;  // edge or corner the fill starts from
    bool fillClockwise = true;
    bool preserveAspect = false;

    // Fraction shown when filled, 0 to 1.
    float fillAmount() const;
    void SetFillAmount(float amount);

    // Sizes the element to the sprite's pixel size (one canvas unit per pixel).
    void SetNativeSize();

private:
    float fillAmount_ = 1.0f;
};

}  // namespace eng
