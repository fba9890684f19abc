#include "engine/components/LayoutRebuilder.h"

#include "engine/components/ContentSizeFitter.h"
#include "engine/components/LayoutGroup.h"
#include "engine/components/LayoutUtility.h"
#include "engine/components/RectTransform.h"

namespace eng {
namespace {

template <class T>
T* Enabled(const RectTransform& rt) {
    T* c = rt.GetComponent<T>();
    return c && c->enabled() ? c : nullptr;
}

template <class Visit>
void ForEachChild(const RectTransform& rt, Visit visit) {
    for (Transform* child : rt.transform().children()) {
        const GameObject& o = child->gameObject();
        if (!o.activeInHierarchy() || o.isDestroyed()) continue;
        if (auto* c = o.GetComponent<RectTransform>()) visit(*c);
    }
}

// Deepest first: a group's needs depend on its children's.
void CalculateInputs(RectTransform& rt, int axis) {
    ForEachChild(rt, [axis](RectTransform& child) { CalculateInputs(child, axis); });
    if (auto* group = Enabled<LayoutGroup>(rt)) group->CalculateLayoutInput(axis);
}

// Top first: an element is sized by itself, then places its children, which then
// place theirs inside the rectangles just given.
void SetLayouts(RectTransform& rt, const Rect& parentRect, int axis) {
    if (auto* fitter = Enabled<ContentSizeFitter>(rt)) fitter->SetLayout(axis, rt, parentRect);
    const Rect own = rt.isCanvasRoot() ? parentRect : rt.RectIn(parentRect);
    if (auto* group = Enabled<LayoutGroup>(rt)) group->SetLayout(axis, own);
    ForEachChild(rt, [&own, axis](RectTransform& child) { SetLayouts(child, own, axis); });
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    const Rect parentRect = root.parentRect();
    for (int axis = 0; axis < 2; ++axis) {
        CalculateInputs(root, axis);
        SetLayouts(root, parentRect, axis);
    }
}

}  // namespace eng
