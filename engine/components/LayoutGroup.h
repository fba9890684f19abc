#pragma once
// Base of the components that place their children. A layout pass (see
// LayoutRebuilder) first asks every group, deepest first, what size it needs along
// an axis, then lets every group, top first, place its children along that axis;
// the horizontal axis is done before the vertical one, so heights can depend on
// widths. Children that are inactive, being destroyed or opted out with
// LayoutElement.ignoreLayout are skipped.
#include <cstdint>
#include <vector>

#include "engine/Object.h"
#include "engine/components/LayoutUtility.h"
#include "engine/components/TextAnchor.h"

namespace eng {

class RectTransform;

class LayoutGroup : public ComponentOf<LayoutGroup> {
public:
    static constexpr const char* kTypeName = "LayoutGroup";
    static void Describe(Fields<LayoutGroup>& f);

    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup& other);

    // Space kept free inside the edges, canvas units.
    int32_t paddingLeft = 0;
    int32_t paddingRight = 0;
    int32_t paddingTop = 0;
    int32_t paddingBottom = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // What this group asked for along `axis` in the last layout pass.
    const LayoutSizes& sizes(int axis) const { return sizes_[axis]; }

    // Works out sizes(axis) from the children's sizes.
    virtual void CalculateLayoutInput(int axis);
    // Places the children along `axis` inside `rect`, this group's own rectangle.
    virtual void SetLayout(int axis, const Rect& rect);

protected:
    void GatherChildren();
    const std::vector<RectTransform*>& rectChildren() const { return children_; }
    float PaddingTotal(int axis) const;
    float PaddingStart(int axis) const;  // left or top
    float AlignmentOnAxis(int axis) const;
    // Offset from the start edge that aligns content of `requiredSpace` (padding
    // not included) inside `available` units.
    float StartOffset(int axis, float requiredSpace, float available) const;
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);

    // Anchors the child to the parent's top left and puts it `pos` units from the
    // left or top edge, with `size` units along the axis.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, float scaleFactor = 1.0f);
    // The same, keeping the child's size.
    static void SetChildPositionAlongAxis(RectTransform& child, int axis, float pos, float scaleFactor = 1.0f);

private:
    std::vector<RectTransform*> children_;
    LayoutSizes sizes_[2];
};

}  // namespace eng
