/*
 * Checks how anchors, pivot, size and anchored position combine into a rectangle, first against a
 * bare parent rectangle and then through a canvas, a panel and a child. The table test needs no
 * canvas because it passes the parent in. The fixture tests read rectangles in canvas units, where
 * the origin is at the lower left and a parent's scale carries down to its children.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/components/Canvas.h"
#include "engine/components/RectTransform.h"

namespace {

using eng::Rect;
using eng::RectTransform;
using eng::Vec2;

// Compares part by part, so a failure names the coordinate that is off, with a tolerance for
// rounding in the float arithmetic.
void ExpectRect(const Rect& r, const Rect& want, float tol = 1e-3f) {
    EXPECT_NEAR(r.x, want.x, tol);
    EXPECT_NEAR(r.y, want.y, tol);
    EXPECT_NEAR(r.width, want.width, tol);
    EXPECT_NEAR(r.height, want.height, tol);
}

// One row of the table: the five layout inputs and the rectangle they should give, in the same
// coordinates as the parent.
struct AnchorCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect expected;
};

TEST(RectTransformTest, RectangleInParentForStretchedAndPointAnchors) {
    const Rect parent{100.0f, 200.0f, 400.0f, 300.0f};
    // Take the top strip: both y anchors sit at 200 + 300 = 500, the pivot is the top edge and the
    // position lowers it to 490, so a height of 60 starts at 430. In the partial stretch the
    // anchors span 200 units; sizeDelta adds 10, all to the right because the pivot is on the left
    // edge.
    const AnchorCase cases[] = {
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {110, 220, 380, 260}},
        {"top strip below the edge", {0, 1}, {1, 1}, {0.5f, 1}, {0, 60}, {0, -10}, {100, 430, 400, 60}},
        {"centre point, pivot lower left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 20}, {5, 5}, {305, 355, 50, 20}},
        {"lower right corner", {1, 0}, {1, 0}, {1, 0}, {80, 40}, {-10, 10}, {410, 210, 80, 40}},
        {"partial stretch grows away from the pivot", {0.25f, 0}, {0.75f, 1}, {0, 0.5f}, {10, 0}, {0, 0},
         {200, 200, 210, 300}},
    };
    eng::Engine engine;
    auto& rt = engine.scene().CreateObject("Element").AddComponent<RectTransform>();
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(c.name);
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.sizeDelta = c.sizeDelta;
        rt.anchoredPosition = c.anchoredPosition;
        ExpectRect(rt.RectIn(parent), c.expected);
        // Offsets describe the same corners relative to the anchors.
        const Vec2 offMin = rt.offsetMin(), offMax = rt.offsetMax();
        // Size and position are wiped first, so the rectangle can only come back if the two offset
        // setters restore both between them.
        rt.sizeDelta = Vec2(0.0f);
        rt.anchoredPosition = Vec2(0.0f);
        rt.SetOffsetMin(offMin);
        rt.SetOffsetMax(offMax);
        ExpectRect(rt.RectIn(parent), c.expected);
    }
}

class CanvasTreeTest : public ::testing::Test {
protected:
    CanvasTreeTest() {
        // The canvas is 720 units wide, so 1080 pixels give a scale of 1.5 and the height becomes
        // 2340 / 1.5 = 1560 units.
        engine.screen().width = 1080;
        engine.screen().height = 2340;
        canvasObject.AddComponent<eng::Canvas>();
        auto& canvasRect = canvasObject.AddComponent<RectTransform>();
        canvasRect.sizeDelta = Vec2(5.0f, 5.0f);  // a root canvas covers the screen whatever it says
        panel.anchorMin = Vec2(0.0f, 0.0f);
        panel.anchorMax = Vec2(1.0f, 1.0f);
        panel.sizeDelta = Vec2(-40.0f, -100.0f);  // 20 and 50 units of margin
        // Pinned to the panel's upper right corner, which lies at (700, 1510) on the canvas once
        // the margins are taken off.
        child.anchorMin = child.anchorMax = Vec2(1.0f, 1.0f);
        child.pivot = Vec2(1.0f, 1.0f);
        child.sizeDelta = Vec2(200.0f, 80.0f);
        child.anchoredPosition = Vec2(-10.0f, -10.0f);
    }
    eng::Engine engine;
    eng::GameObject& canvasObject = engine.scene().CreateObject("Canvas");
    eng::GameObject& panelObject = engine.scene().CreateObject("Panel", &canvasObject);
    RectTransform& panel = panelObject.AddComponent<RectTransform>();
    RectTransform& child = engine.scene().CreateObject("Child", &panelObject).AddComponent<RectTransform>();
};

TEST_F(CanvasTreeTest, CanvasIs720WideAndAsTallAsTheScreenAspect) {
    const auto* canvas = canvasObject.GetComponent<eng::Canvas>();
    ExpectRect(canvasObject.GetComponent<RectTransform>()->canvasRect(), Rect{0, 0, 720, 1560});
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.5f);
    const Vec2 p = canvas->ScreenToCanvasPoint(Vec2(540.0f, 2340.0f));
    EXPECT_FLOAT_EQ(p.x, 360.0f);
    EXPECT_FLOAT_EQ(p.y, 1560.0f);
    // The canvas is two levels up, so the lookup has to pass through the panel.
    EXPECT_EQ(child.canvas(), canvas);
}

TEST_F(CanvasTreeTest, NestedRectanglesAndScaleAboutThePivot) {
    ExpectRect(panel.canvasRect(), Rect{20, 50, 680, 1460});
    // From the corner at (700, 1510), 10 units in and then the full size: 700 - 10 - 200 = 490 and
    // 1510 - 10 - 80 = 1420.
    ExpectRect(child.canvasRect(), Rect{490, 1420, 200, 80});
    // This rectangle is relative to the element's own pivot. With the pivot in the upper right
    // corner, it reaches into negative x and y.
    ExpectRect(child.rect(), Rect{-200, -80, 200, 80});

    // Half scale about the panel's centre (360, 780) shrinks the panel and moves the
    // child with it.
    panelObject.transform().SetLocalScale(eng::Vec3(0.5f, 0.5f, 1.0f));
    ExpectRect(panel.canvasRect(), Rect{190, 415, 340, 730});
    // Distances from the panel's centre are halved too: x is 360 + (490 - 360) / 2 = 425 and y is
    // 780 + (1420 - 780) / 2 = 1100.
    ExpectRect(child.canvasRect(), Rect{425, 1100, 100, 40});
    EXPECT_TRUE(child.ContainsCanvasPoint(Vec2(480.0f, 1120.0f)));
    EXPECT_FALSE(child.ContainsCanvasPoint(Vec2(600.0f, 1400.0f)));
    EXPECT_FLOAT_EQ(child.canvasScale().x, 0.5f);
}

TEST_F(CanvasTreeTest, EdgeInsetsAndSizesUnderCurrentAnchors) {
    child.SetInsetAndSizeFromParentEdge(eng::RectEdge::Top, 30.0f, 60.0f);
    child.SetInsetAndSizeFromParentEdge(eng::RectEdge::Left, 15.0f, 100.0f);
    // The insets are measured from the panel's edges: 20 + 15 = 35 on the left, and 30 down from
    // its top at 1510.
    ExpectRect(child.canvasRect(), Rect{35, 1510 - 30 - 60, 100, 60});

    panel.SetSizeWithCurrentAnchors(eng::RectAxis::Horizontal, 300.0f);  // stretched: sizeDelta is relative
    EXPECT_FLOAT_EQ(panel.sizeDelta.x, 300.0f - 720.0f);
    EXPECT_FLOAT_EQ(panel.size().x, 300.0f);

    panel.SetAnchoredPosition3D(eng::Vec3(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(panel.anchoredPosition3D(), eng::Vec3(4.0f, 5.0f, 6.0f));
    // The depth is held by the transform, while x and y belong to the anchored position.
    EXPECT_FLOAT_EQ(panelObject.transform().localPosition().z, 6.0f);
}

}  // namespace
