#pragma once
// Children in one row or one column, `spacing` apart. Along the row or column each
// child gets its preferred size (between min and preferred when space is short)
// plus a share of any space left over in proportion to its flexible size; across
// it, the group's inner size. Without size control a child keeps its own size and
// is only positioned.
#include "engine/components/LayoutGroup.h"

namespace eng {

class HorizontalOrVerticalLayoutGroup : public ComponentOf<HorizontalOrVerticalLayoutGroup, LayoutGroup> {
public:
    static constexpr const char* kTypeName = "HorizontalOrVerticalLayoutGroup";
    static void Describe(Fields<HorizontalOrVerticalLayoutGroup>& f);

    float spacing = 0.0f;  // canvas units between neighbours
    bool childForceExpandWidth = true;   // children count as flexible: they share the spare width
    bool childForceExpandHeight = true;
    bool childControlWidth = false;      // the group sets the children's widths
    bool childControlHeight = false;
    bool childScaleWidth = false;        // children's scales count in their sizes
    bool childScaleHeight = false;

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis, const Rect& rect) override;

protected:
    virtual bool isVertical() const { return true; }

private:
    LayoutSizes ChildSizes(const RectTransform& child, int axis) const;
    float ScaleFactor(const RectTransform& child, int axis) const;
};

}  // namespace eng
