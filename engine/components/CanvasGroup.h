#pragma once
// Opacity and input switches for an element and everything below it. Groups nest:
// the opacity an element is drawn with is the product of the alphas of every group
// on it and above it, and one group that is not interactable (or does not block
// rays) switches that off for its whole subtree. A group with ignoreParentGroups
// stops the walk upwards.
#include "engine/Object.h"

namespace eng {

class CanvasGroup : public ComponentOf<CanvasGroup> {
public:
    static constexpr const char* kTypeName = "CanvasGroup";
    static void Describe(Fields<CanvasGroup>& f);

    float alpha = 1.0f;  // 0 transparent to 1 opaque; read as clamped to that range
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Product of the group alphas over `object` and its ancestors.
    static float EffectiveAlpha(const GameObject& object);
    static bool AllowsInteraction(const GameObject& object);
    static bool AllowsRaycasts(const GameObject& object);
};

}  // namespace eng
