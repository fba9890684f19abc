/*
 * Flattens the active canvases of a scene into one list that painting and hit testing share.
 * Collect sorts the root canvases, and Visit adds each object before its children while passing
 * down the clip of the scroll views above. The nodes hold plain pointers and copied rectangles, so
 * the list describes the moment of the last Collect.
 */
#include "engine/ui/UiTree.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/components/Canvas.h"
#include "engine/components/RectTransform.h"
#include "engine/components/ScrollRect.h"

namespace eng {

Rect UiTree::Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that do not meet give size 0, not a negative one: spans 0 to 10 and 20 to 30 give
    // x 20, width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void UiTree::Collect(Scene& scene) {
    nodes_.clear();
    canvases_.clear();
    // Must run before Visit, which copies the rectangles this pass lays out.
    Canvas::ForceUpdateCanvases();
    // Nested canvases are left out because Visit reaches them through their root.
    for (Canvas* c : Canvas::allCanvases())
        if (c->isActiveAndEnabled() && &c->gameObject().scene() == &scene && c->isRootCanvas()) canvases_.push_back(c);
    // Insertion sort: stable, and unlike std::stable_sort it needs no buffer.
    for (size_t i = 1; i < canvases_.size(); ++i)
        for (size_t j = i; j > 0 && canvases_[j]->sortingOrder < canvases_[j - 1]->sortingOrder; --j)
            std::swap(canvases_[j], canvases_[j - 1]);
    for (Canvas* c : canvases_) Visit(c->gameObject(), *c, Rect{}, false, 0);
}

void UiTree::Visit(GameObject& object, Canvas& canvas, const Rect& clip, bool clipped, int depth) {
    RectTransform* rt = object.GetComponent<RectTransform>();
    UiNode node;
    node.object = &object;
    node.rect = rt;
    node.canvas = &canvas;
    node.canvasRect = rt ? rt->canvasRect() : canvas.area();
    node.clip = clip;
    node.clipped = clipped;
    node.depth = depth;
    nodes_.push_back(node);
    Rect childClip = clip;
    bool childClipped = clipped;
    // A scroll view shows its content only inside its viewport.
    if (const ScrollRect* scroll = object.GetComponent<ScrollRect>(); scroll && scroll->isActiveAndEnabled()) {
        const Rect view = scroll->viewport ? scroll->viewport->canvasRect() : node.canvasRect;
        // An inner scroll view can only narrow the outer clip. The scroll view's own node keeps
        // the clip it was given.
        childClip = clipped ? Intersect(clip, view) : view;
        childClipped = true;
    }
    for (Transform* child : object.transform().children())
        if (child->gameObject().activeInHierarchy()) Visit(child->gameObject(), canvas, childClip, childClipped, depth + 1);
}

const UiNode* UiTree::Find(const GameObject* object) const {
    for (const UiNode& n : nodes_)
        if (n.object == object) return &n;
    return nullptr;
}

}  // namespace eng
