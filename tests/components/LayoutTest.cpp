/*
 * Builds small UI trees under a scroll view, runs a layout pass and compares the resulting sizes
 * and positions with sums worked out by hand. The fixture supplies the canvas, viewport and
 * content; each test adds a layout group or fitter plus its rows, then either forces a rebuild or
 * lets the scroll view bring the layout up to date. Anchored positions are measured from the top
 * left corner of the content, so y turns negative going down, while canvas coordinates grow
 * upwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/components/Canvas.h"
#include "engine/components/ContentSizeFitter.h"
#include "engine/components/GridLayoutGroup.h"
#include "engine/components/LayoutElement.h"
#include "engine/components/LayoutRebuilder.h"
#include "engine/components/RectTransform.h"
#include "engine/components/ScrollRect.h"
#include "engine/components/Text.h"
#include "engine/components/VerticalLayoutGroup.h"

namespace {

using eng::RectTransform;
using eng::Vec2;

// A scroll view 600 × 400 in the middle of a 720 × 1280 canvas, with a content
// anchored along the viewport's top edge.
class LayoutTest : public ::testing::Test {
protected:
    LayoutTest() {
        canvas.AddComponent<eng::Canvas>();
        viewport.sizeDelta = Vec2(600.0f, 400.0f);
        scroll.viewport = &viewport;
        scroll.content = &content;
        // Stretched across the viewport with a zero sizeDelta.x, the content is 600 wide. The
        // pivot on the top edge makes added height extend downwards, leaving the first row in
        // place.
        content.anchorMin = Vec2(0.0f, 1.0f);
        content.anchorMax = Vec2(1.0f, 1.0f);
        content.pivot = Vec2(0.5f, 1.0f);
        content.sizeDelta = Vec2(0.0f, 0.0f);
    }

    // Creates a 300 wide row under the content, or under the given parent. The layout follows the
    // order of the calls, since each new object becomes the last child.
    RectTransform& AddRow(const char* name, float height, RectTransform* parent = nullptr) {
        eng::GameObject& o = engine.scene().CreateObject(name, &(parent ? *parent : content).gameObject());
        auto& rt = o.AddComponent<RectTransform>();
        rt.sizeDelta = Vec2(300.0f, height);
        return rt;
    }

    // Must stay the first member: everything below is created from its scene during member
    // initialisation, parents before their children.
    eng::Engine engine;  // 720 × 1280 screen
    eng::GameObject& canvas = engine.scene().CreateObject("Canvas");
    eng::GameObject& viewObject = engine.scene().CreateObject("Viewport", &canvas);
    RectTransform& viewport = viewObject.AddComponent<RectTransform>();
    eng::ScrollRect& scroll = viewObject.AddComponent<eng::ScrollRect>();
    eng::GameObject& contentObject = engine.scene().CreateObject("Content", &viewObject);
    RectTransform& content = contentObject.AddComponent<RectTransform>();
};

TEST_F(LayoutTest, VerticalLayoutStacksRowsAndContentGrowsToFit) {
    auto& group = contentObject.AddComponent<eng::VerticalLayoutGroup>();
    group.spacing = 10.0f;
    group.paddingTop = 5;
    group.paddingBottom = 15;
    group.paddingLeft = 20;
    group.childAlignment = eng::TextAnchor::UpperCenter;
    contentObject.AddComponent<eng::ContentSizeFitter>().verticalFit = eng::FitMode::PreferredSize;
    RectTransform* rows[] = {&AddRow("A", 50.0f), &AddRow("B", 80.0f), &AddRow("C", 50.0f)};
    RectTransform& hidden = AddRow("Hidden", 50.0f);
    hidden.gameObject().SetActive(false);
    RectTransform& doomed = AddRow("Doomed", 50.0f);
    engine.scene().Destroy(doomed.gameObject());  // still a child until the frame ends

    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    // The sum is 220. Counting either the inactive row or the one being destroyed would add 60,
    // its 50 of height and one more gap of 10.
    EXPECT_FLOAT_EQ(content.sizeDelta.y, 5 + 50 + 10 + 80 + 10 + 50 + 15);
    // Each top is the previous top plus that row's height and the spacing: 5, then 5 + 50 + 10 =
    // 65, then 65 + 80 + 10 = 155.
    const float tops[] = {5.0f, 65.0f, 155.0f};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i]->anchorMin, Vec2(0.0f, 1.0f));
        // The anchored position locates the pivot, here the row's centre, hence the extra half
        // height. Row B starts at 65 and is 80 high, so its y is -105.
        EXPECT_FLOAT_EQ(rows[i]->anchoredPosition.y, -tops[i] - rows[i]->sizeDelta.y * 0.5f);
        // Centred in the 580 units right of the left padding.
        EXPECT_FLOAT_EQ(rows[i]->anchoredPosition.x, 20.0f + (600.0f - 20.0f - 300.0f) * 0.5f + 150.0f);
        EXPECT_FLOAT_EQ(rows[i]->sizeDelta.y, i == 1 ? 80.0f : 50.0f) << "sizes are not controlled";
    }
    // On the canvas: the viewport's top is at 640 + 200; the first row starts 5 below.
    const eng::Rect first = rows[0]->canvasRect();
    EXPECT_FLOAT_EQ(first.y + first.height, 835.0f);
    // The viewport's left edge is at 360 - 300 = 60. The row begins 160 further in: 20 of padding
    // and 140, half of the 280 left free.
    EXPECT_FLOAT_EQ(first.x, 60.0f + 160.0f);

    hidden.gameObject().SetActive(true);
    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    // Only the reactivated row joins in; the one marked for destruction still does not count, as
    // no frame has ended since.
    EXPECT_FLOAT_EQ(content.sizeDelta.y, 220.0f + 50.0f + 10.0f);
    // It was created after the three visible rows, so it lands below them: its top is at 215 and
    // its centre at 240.
    EXPECT_FLOAT_EQ(hidden.anchoredPosition.y, -(155.0f + 50.0f + 10.0f) - 25.0f);
}

TEST_F(LayoutTest, ControlledSizesShareSpareSpaceByFlexibility) {
    auto& group = contentObject.AddComponent<eng::VerticalLayoutGroup>();
    group.childControlHeight = true;
    group.childControlWidth = true;
    // With forced expansion off, spare height is shared by flexibleHeight alone, so a row without
    // any keeps its preferred height.
    group.childForceExpandHeight = false;
    group.paddingLeft = group.paddingRight = 10;
    // There is no size fitter in this test, so the height to be shared out is set by hand.
    content.sizeDelta.y = 400.0f;
    RectTransform& grow = AddRow("Grow", 0.0f);
    auto& growElement = grow.gameObject().AddComponent<eng::LayoutElement>();
    growElement.preferredHeight = 100.0f;
    growElement.flexibleHeight = 1.0f;
    RectTransform& fixed = AddRow("Fixed", 0.0f);
    fixed.gameObject().AddComponent<eng::LayoutElement>().preferredHeight = 50.0f;

    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    // The preferred heights add up to 150 of 400. The spare 250 all goes to the only flexible row:
    // 100 + 250 = 350.
    EXPECT_FLOAT_EQ(grow.sizeDelta.y, 350.0f);
    EXPECT_FLOAT_EQ(fixed.sizeDelta.y, 50.0f);
    EXPECT_FLOAT_EQ(fixed.anchoredPosition.y, -350.0f - 25.0f);
    EXPECT_FLOAT_EQ(grow.sizeDelta.x, 580.0f) << "forced to expand across the inner width";
    EXPECT_FLOAT_EQ(grow.anchoredPosition.x, 10.0f + 290.0f);

    // Without anything flexible the rows keep their sizes and the alignment places them.
    growElement.flexibleHeight = 0.0f;
    group.childAlignment = eng::TextAnchor::MiddleLeft;
    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    EXPECT_FLOAT_EQ(grow.sizeDelta.y, 100.0f);
    // The rows now use 150, and middle alignment puts half of the unused 250 above them. The first
    // row's centre is 125 + 50 = 175 below the top.
    EXPECT_FLOAT_EQ(grow.anchoredPosition.y, -(400.0f - 150.0f) * 0.5f - 50.0f);
}

TEST_F(LayoutTest, GridFillsRowsOfFixedColumnCount) {
    auto& grid = contentObject.AddComponent<eng::GridLayoutGroup>();
    grid.cellSize = Vec2(80.0f, 100.0f);
    grid.spacing = Vec2(5.0f, 6.0f);
    grid.constraint = eng::GridConstraint::FixedColumnCount;
    grid.constraintCount = 7;
    contentObject.AddComponent<eng::ContentSizeFitter>().verticalFit = eng::FitMode::PreferredSize;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 30; ++i) cells.push_back(&AddRow("Cell", 10.0f));

    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    // Thirty cells in seven columns fill four rows and leave two cells for a fifth, so there are
    // five heights and four gaps: 524.
    EXPECT_FLOAT_EQ(content.sizeDelta.y, 5 * 100.0f + 4 * 6.0f);
    // Samples the first cell, the end of the first row, the wrap to the second row and the last
    // cell. Index 29 is column 1, row 4, so its centre is at x 125 and y -474.
    for (int i : {0, 6, 7, 29}) {
        SCOPED_TRACE(i);
        const float column = static_cast<float>(i % 7), row = static_cast<float>(i / 7);
        // The cells were created 300 by 10, so this shows that the grid imposes its own cell size.
        EXPECT_EQ(cells[static_cast<size_t>(i)]->sizeDelta, grid.cellSize);
        EXPECT_FLOAT_EQ(cells[static_cast<size_t>(i)]->anchoredPosition.x, column * 85.0f + 40.0f);
        EXPECT_FLOAT_EQ(cells[static_cast<size_t>(i)]->anchoredPosition.y, -row * 106.0f - 50.0f);
    }
}

TEST_F(LayoutTest, ScrollPositionFollowsTheCurrentRows) {
    contentObject.AddComponent<eng::VerticalLayoutGroup>();
    contentObject.AddComponent<eng::ContentSizeFitter>().verticalFit = eng::FitMode::PreferredSize;
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 10; ++i) rows.push_back(&AddRow("Row", 50.0f));  // 500 in a 400 view
    std::vector<float> heard;
    scroll.onValueChanged.AddListener([&heard](Vec2 p) { heard.push_back(p.y); });

    // No rebuild is forced before this call. The content must be laid out as part of it, because
    // its height is still zero and there would be nothing to scroll. Zero stands for the bottom
    // and one for the top.
    scroll.SetVerticalNormalizedPosition(0.0f);
    EXPECT_FLOAT_EQ(content.anchoredPosition.y, 100.0f) << "bottom row at the view's bottom";
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.0f, 1e-5f);
    scroll.SetVerticalNormalizedPosition(1.0f);
    EXPECT_NEAR(content.anchoredPosition.y, 0.0f, 1e-4f);

    scroll.ScrollBy(Vec2(0.0f, 30.0f));
    // The content is 100 taller than the view, so moving it by 30 gives 1 - 30 / 100 = 0.7.
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.7f, 1e-5f);
    scroll.ScrollBy(Vec2(0.0f, 1000.0f));
    EXPECT_NEAR(content.anchoredPosition.y, 100.0f, 1e-4f) << "held inside the view";
    // Two position changes and two scrolls were each reported once, which makes index 2 the scroll
    // by 30.
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_NEAR(heard[2], 0.7f, 1e-5f);

    // Rows being destroyed no longer count: 250 units fit, so the list rests at the top.
    for (int i = 0; i < 5; ++i) engine.scene().Destroy(rows[static_cast<size_t>(i)]->gameObject());
    scroll.SetVerticalNormalizedPosition(1.0f);
    EXPECT_FLOAT_EQ(content.sizeDelta.y, 250.0f);
    EXPECT_NEAR(content.anchoredPosition.y, 0.0f, 1e-4f);
}

TEST_F(LayoutTest, WrappedTextGrowsItsBoxByLines) {
    // A message box 200 wide: characters a full em of 20 units wrap after ten.
    RectTransform& box = AddRow("Message", 0.0f);
    // Only the height is fitted, so this width stays fixed and decides where the lines wrap.
    box.sizeDelta.x = 200.0f;
    auto& text = box.gameObject().AddComponent<eng::Text>();
    text.fontSize = 20.0f;
    text.text = "ランキングデータを取得しています。";  // 17 characters: two lines
    box.gameObject().AddComponent<eng::ContentSizeFitter>().verticalFit = eng::FitMode::PreferredSize;
    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(box);
    // Ten characters fill the first line and seven the second; each line takes 1.2 times the font
    // size, 48 in total.
    EXPECT_FLOAT_EQ(box.sizeDelta.y, 2 * 20.0f * 1.2f);

    text.text += "\n<color=#ff0000>ok</color>";  // markup takes no room
    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(box);
    EXPECT_FLOAT_EQ(box.sizeDelta.y, 3 * 20.0f * 1.2f);

    // A font backend's measurement replaces the estimate.
    eng::Text::SetMeasurer([](const eng::Text&, float) { return Vec2(10.0f, 123.0f); });
    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(box);
    // The measurer is set on the Text type and not on one object, so it is removed here before
    // later tests can pick it up.
    eng::Text::SetMeasurer(nullptr);
    EXPECT_FLOAT_EQ(box.sizeDelta.y, 123.0f);
}

}  // namespace
