/*
 * Works out what one element asks of layout along an axis. GetSizes merges the enabled sources on
 * the element by taking the larger value, then lets LayoutElement replace single values, and
 * finally restores the rule that preferred is not below min. A nested group contributes the sizes
 * it stored earlier, so its own calculation must come first.
 */
#include "engine/components/LayoutUtility.h"

#include <algorithm>

#include "engine/components/Image.h"
#include "engine/components/LayoutElement.h"
#include "engine/components/LayoutGroup.h"
#include "engine/components/RectTransform.h"
#include "engine/components/Text.h"

namespace eng {
namespace {

// Each value is compared by itself, so min and preferred may come from different sources.
void TakeLarger(LayoutSizes& into, const LayoutSizes& s) {
    into.min = std::max(into.min, s.min);
    into.preferred = std::max(into.preferred, s.preferred);
    into.flexible = std::max(into.flexible, s.flexible);
}

void Override(float& value, float set) {
    // Zero counts as a set value and can shrink a size to nothing.
    if (set >= 0.0f) value = set;
}

}  // namespace

bool LayoutUtility::TakesPartInLayout(const GameObject& object) {
    if (!object.activeInHierarchy() || object.isDestroyed()) return false;
    const auto* element = object.GetComponent<LayoutElement>();
    // A disabled LayoutElement cannot opt its object out.
    return !(element && element->enabled() && element->ignoreLayout);
}

LayoutSizes LayoutUtility::GetSizes(const RectTransform& rt, int axis) {
    LayoutSizes s;
    if (const auto* group = rt.GetComponent<LayoutGroup>(); group && group->enabled()) TakeLarger(s, group->sizes(axis));
    if (const auto* text = rt.GetComponent<Text>(); text && text->enabled()) {
        // Text height depends on the element's current width, so the horizontal axis has to be
        // placed before the vertical one is measured.
        const float preferred = axis == 0 ? text->preferredWidth() : text->preferredHeight(rt.size().x);
        TakeLarger(s, LayoutSizes{0.0f, preferred, 0.0f});
    }
    if (const auto* image = rt.GetComponent<Image>(); image && image->enabled() && image->sprite &&
                                                       (image->type == ImageType::Simple || image->type == ImageType::Filled)) {
        const float preferred = axis == 0 ? image->sprite->rect.width : image->sprite->rect.height;
        TakeLarger(s, LayoutSizes{0.0f, preferred, 0.0f});
    }
    if (const auto* e = rt.GetComponent<LayoutElement>(); e && e->enabled()) {
        Override(s.min, axis == 0 ? e->minWidth : e->minHeight);
        Override(s.preferred, axis == 0 ? e->preferredWidth : e->preferredHeight);
        Override(s.flexible, axis == 0 ? e->flexibleWidth : e->flexibleHeight);
    }
    // This follows the overrides because they can break the order: a preferred 50 with minWidth 80
    // ends as 80.
    s.preferred = std::max(s.preferred, s.min);
    return s;
}

}  // namespace eng
