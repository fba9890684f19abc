#pragma once
// Placement of a user-interface element inside its parent's rectangle, in canvas
// units (the canvas is 720 units wide; y grows upwards).
//
// The anchors pick a sub-rectangle of the parent (fractions of its size); sizeDelta
// is added to that sub-rectangle's size and anchoredPosition moves the element's
// pivot away from the anchors' reference point. Point anchors (min == max) make
// sizeDelta the size; stretched anchors make it a margin.
//
// The element's own object scale (transform localScale x, y) scales it about its
// pivot together with everything below it. UI placement is read from here, not
// from the transform's position.
#include <cstdint>

#include "engine/Object.h"

namespace eng {

class Canvas;

enum class RectAxis : int32_t { Horizontal = 0, Vertical = 1 };
enum class RectEdge : int32_t { Left = 0, Right = 1, Top = 2, Bottom = 3 };

class RectTransform : public ComponentOf<RectTransform> {
public:
    static constexpr const char* kTypeName = "RectTransform";
    static void Describe(Fields<RectTransform>& f);

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};
    Vec2 pivot{0.5f, 0.5f};  // fractions of the element's own size

    // anchoredPosition with the object's local z.
    Vec3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(const Vec3& p);
    // Lower left and upper right corners relative to the anchors.
    Vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    Vec2 offsetMax() const { return anchoredPosition + sizeDelta * (Vec2(1.0f) - pivot); }
    void SetOffsetMin(const Vec2& v);
    void SetOffsetMax(const Vec2& v);

    // The element's rectangle in its parent's space, for a parent whose rectangle
    // (in that same space) is `parentRect`. Scale is not applied.
    Rect RectIn(const Rect& parentRect) const;
    // The parent's rectangle: the canvas area at the top of the tree.
    Rect parentRect() const;
    // The element's rectangle in its parent's space; the canvas area for a root canvas.
    Rect rectInParent() const;
    // The rectangle relative to the pivot, as drawn before scaling.
    Rect rect() const;
    Vec2 size() const;
    // Where the element ends up on the canvas, every scale above it applied.
    Rect canvasRect() const;
    // Canvas units per unit of this element's rectangle (the product of the scales).
    Vec2 canvasScale() const;
    bool ContainsCanvasPoint(const Vec2& canvasPoint) const;

    // Changes sizeDelta so that the size along `axis` becomes `size` under the
    // current anchors.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    void SetSizeWithCurrentAnchors(RectAxis axis, float size, const Rect& parentRect);
    // Anchors the element to one edge of the parent, `inset` away from it.
    void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

    // The nearest RectTransform above this one, or none.
    RectTransform* parentRectTransform() const;
    // The root canvas this element is drawn on, or none.
    Canvas* canvas() const;
    // True when this element carries the root canvas: its rectangle is the canvas area.
    bool isCanvasRoot() const;

private:
    struct Frame {
        Rect rect;     // the element's rectangle in its parent's space
        Vec2 origin;   // canvas position of the frame's (0, 0)
        Vec2 scale;    // canvas units per unit of the frame
    };
    Frame Resolve() const;
    static Frame ParentFrame(const Transform& t);
};

}  // namespace eng
