/*
 * Answers what opacity and input state an object gets from the canvas groups on it and above it.
 * The three static queries share WalkGroups and differ in what their visitor gathers and when it
 * stops the walk.
 */
#include "engine/components/CanvasGroup.h"

#include <algorithm>

namespace eng {
namespace {

// Calls `visit` for every enabled group from `object` upwards, until it returns
// false or a group ignores its parents.
template <class Visit>
void WalkGroups(const GameObject& object, Visit visit) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            const auto* group = dynamic_cast<const CanvasGroup*>(c.get());
            // A disabled group is skipped whole, so its ignoreParentGroups does not end the walk
            // either.
            if (!group || !group->enabled()) continue;
            if (!visit(*group) || group->ignoreParentGroups) return;
        }
    }
}

}  // namespace

void CanvasGroup::Describe(Fields<CanvasGroup>& f) {
    f("alpha", &CanvasGroup::alpha)("interactable", &CanvasGroup::interactable)(
        "blocksRaycasts", &CanvasGroup::blocksRaycasts)("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float a = 1.0f;
    WalkGroups(object, [&a](const CanvasGroup& g) {
        // Two nested groups with alpha 0.5 give 0.25.
        a *= std::clamp(g.alpha, 0.0f, 1.0f);
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    bool allowed = true;
    // The assignment's value is also the visitor's answer, so the first group that is not
    // interactable ends the walk with false.
    WalkGroups(object, [&allowed](const CanvasGroup& g) { return allowed = g.interactable; });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    bool allowed = true;
    WalkGroups(object, [&allowed](const CanvasGroup& g) { return allowed = g.blocksRaycasts; });
    return allowed;
}

}  // namespace eng
