/*
 * Registers an image's scene fields and guards its fill fraction, which is clamped on reading as
 * well as on setting because a scene file fills the raw field directly.
 */
#include "engine/components/Image.h"

#include <algorithm>

#include "engine/components/RectTransform.h"

namespace eng {

void Image::Describe(Fields<Image>& f) {
    // Scene files keep "type" for the component's own type name.
    f("sprite", &Image::sprite)("imageType", &Image::type)("fillMethod", &Image::fillMethod)(
        "fillOrigin", &Image::fillOrigin)("fillClockwise", &Image::fillClockwise)(
        "preserveAspect", &Image::preserveAspect)("fillAmount", &Image::fillAmount_);
}

float Image::fillAmount() const { return std::clamp(fillAmount_, 0.0f, 1.0f); }

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

void Image::SetNativeSize() {
    auto* rt = GetComponent<RectTransform>();
    if (!sprite || !rt) return;
    // Once the anchors coincide the parent's size no longer counts, so sizeDelta is the whole
    // size.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = Vec2(sprite->rect.width, sprite->rect.height);
}

}  // namespace eng
