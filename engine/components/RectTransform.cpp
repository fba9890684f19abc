/*
 * Turns anchors, pivot, offsets and scale into rectangles on the canvas. RectIn does the
 * arithmetic against a given parent, while Resolve and ParentFrame call each other up the
 * hierarchy until they reach a root canvas or run out of ancestors. Nothing is cached, so each
 * query walks the ancestors again and sees the present values. The setters work backwards,
 * choosing sizeDelta and anchoredPosition that make RectIn give the wanted result.
 */
#include "engine/components/RectTransform.h"

#include <algorithm>

#include "engine/components/Canvas.h"

namespace eng {
namespace {

int Index(RectAxis axis) { return static_cast<int>(axis); }

}  // namespace

void RectTransform::Describe(Fields<RectTransform>& f) {
    f("anchorMin", &RectTransform::anchorMin)("anchorMax", &RectTransform::anchorMax)(
        "anchoredPosition", &RectTransform::anchoredPosition)("sizeDelta", &RectTransform::sizeDelta)(
        "pivot", &RectTransform::pivot);
}

Vec3 RectTransform::anchoredPosition3D() const {
    return Vec3(anchoredPosition, transform().localPosition().z);
}

void RectTransform::SetAnchoredPosition3D(const Vec3& p) {
    anchoredPosition = Vec2(p);
    // Depth is kept in the transform, whose local x and y stay as they were.
    Vec3 local = transform().localPosition();
    local.z = p.z;
    transform().SetLocalPosition(local);
}

void RectTransform::SetOffsetMin(const Vec2& v) {
    // Moves the lower left corner and leaves the upper right in place. With pivot 0.5, an offset
    // of 10 shrinks the size by 10 and shifts the pivot by 5, so the far edge does not move.
    const Vec2 offset = v - offsetMin();
    sizeDelta -= offset;
    anchoredPosition += offset * (Vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMax(const Vec2& v) {
    // The mirror case: the lower left corner stays, so the pivot moves by its own share of the
    // growth.
    const Vec2 offset = v - offsetMax();
    sizeDelta += offset;
    anchoredPosition += offset * pivot;
}

Rect RectTransform::RectIn(const Rect& parent) const {
    const Vec2 parentMin(parent.x, parent.y);
    const Vec2 parentSize(parent.width, parent.height);
    const Vec2 lowAnchor = parentMin + anchorMin * parentSize;
    const Vec2 highAnchor = parentMin + anchorMax * parentSize;
    // For a parent 200 wide starting at 0, anchors 0.25 and 0.75, sizeDelta 20, pivot 0.5 and no
    // offset, the anchors lie at 50 and 150, the size is 120, the pivot is at 100 and the left
    // edge at 40.
    const Vec2 size = highAnchor - lowAnchor + sizeDelta;
    const Vec2 pivotAt = lowAnchor + (highAnchor - lowAnchor) * pivot + anchoredPosition;
    const Vec2 lowerLeft = pivotAt - size * pivot;
    return Rect{lowerLeft.x, lowerLeft.y, size.x, size.y};
}

bool RectTransform::isCanvasRoot() const {
    const Canvas* c = GetComponent<Canvas>();
    return c && c->isRootCanvas();
}

RectTransform* RectTransform::parentRectTransform() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (auto* rt = t->gameObject().GetComponent<RectTransform>()) return rt;
    return nullptr;
}

Canvas* RectTransform::canvas() const {
    Canvas* root = nullptr;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return root;
}

RectTransform::Frame RectTransform::ParentFrame(const Transform& t) {
    // Ancestors with neither component are passed over, and their scale is not applied.
    for (const Transform* a = t.parent(); a; a = a->parent()) {
        if (auto* rt = a->gameObject().GetComponent<RectTransform>()) return rt->Resolve();
        if (const Canvas* c = a->gameObject().GetComponent<Canvas>(); c && c->isRootCanvas())
            return Frame{c->area(), Vec2(0.0f), Vec2(1.0f)};
    }
    return Frame{Canvas::ScreenArea(), Vec2(0.0f), Vec2(1.0f)};
}

RectTransform::Frame RectTransform::Resolve() const {
    // A root canvas takes its area as its rectangle; its own anchors and scale are ignored, which
    // also ends the recursion.
    if (isCanvasRoot()) return Frame{GetComponent<Canvas>()->area(), Vec2(0.0f), Vec2(1.0f)};
    const Frame parent = ParentFrame(transform());
    const Rect r = RectIn(parent.rect);
    const Vec2 scale(transform().localScale());
    const Vec2 pivotAt(r.x + pivot.x * r.width, r.y + pivot.y * r.height);
    // Scaling about the pivot: the frame maps x to pivot + (x − pivot) × scale in the parent.
    return Frame{r, parent.origin + parent.scale * pivotAt * (Vec2(1.0f) - scale), parent.scale * scale};
}

Rect RectTransform::parentRect() const {
    if (isCanvasRoot()) return GetComponent<Canvas>()->area();
    return ParentFrame(transform()).rect;
}

Rect RectTransform::rectInParent() const { return Resolve().rect; }

Rect RectTransform::rect() const {
    const Rect r = rectInParent();
    // Relative to the pivot: 100 wide with pivot 0.5 starts at -50.
    return Rect{-pivot.x * r.width, -pivot.y * r.height, r.width, r.height};
}

Vec2 RectTransform::size() const {
    const Rect r = rectInParent();
    return Vec2(r.width, r.height);
}

Rect RectTransform::canvasRect() const {
    const Frame f = Resolve();
    const Vec2 a = f.origin + Vec2(f.rect.x, f.rect.y) * f.scale;
    const Vec2 b = f.origin + Vec2(f.rect.x + f.rect.width, f.rect.y + f.rect.height) * f.scale;
    // A negative scale swaps the corners, so they are sorted to keep width and height from going
    // negative.
    const Vec2 lo = glm::min(a, b);
    const Vec2 hi = glm::max(a, b);
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vec2 RectTransform::canvasScale() const { return Resolve().scale; }

bool RectTransform::ContainsCanvasPoint(const Vec2& p) const {
    const Rect r = canvasRect();
    // Edges count as inside, so a point on a shared edge lies in both neighbours.
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float newSize) {
    SetSizeWithCurrentAnchors(axis, newSize, parentRect());
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float newSize, const Rect& parent) {
    const int i = Index(axis);
    const float parentSize = i == 0 ? parent.width : parent.height;
    // The anchors already span part of the parent: for a size of 120 in a parent of 200 with
    // anchors 0.25 and 0.75, sizeDelta is 120 - 100 = 20.
    sizeDelta[i] = newSize - parentSize * (anchorMax[i] - anchorMin[i]);
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float newSize) {
    const int i = (edge == RectEdge::Top || edge == RectEdge::Bottom) ? 1 : 0;
    const bool farEdge = edge == RectEdge::Top || edge == RectEdge::Right;
    anchorMin[i] = anchorMax[i] = farEdge ? 1.0f : 0.0f;
    sizeDelta[i] = newSize;
    // For the right edge, inset 10, size 40 and pivot 0.5 give -30, which puts the element's right
    // side 10 inside the parent.
    anchoredPosition[i] = farEdge ? -inset - newSize * (1.0f - pivot[i]) : inset + newSize * pivot[i];
}

}  // namespace eng
