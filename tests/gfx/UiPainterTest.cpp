/*
 * Lays out a small interface scene and checks what the painter turns it into: vertex positions and
 * colours, texture batches and heap use. The fixture loads the scene and runs one frame. A test
 * then changes components or adds objects, calls Paint, which collects the tree from the scene and
 * paints it, and reads the resulting draw list. Tree, painter and list are reused by each Paint in
 * a test, so results wanted from an earlier one must be copied out first.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Engine.h"
#include "engine/components/CanvasGroup.h"
#include "engine/components/EngineComponents.h"
#include "engine/components/Image.h"
#include "engine/components/RectTransform.h"
#include "engine/components/Text.h"
#include "engine/gfx/FontFace.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiTree.h"

namespace {

// Button, Label and Gauge have anchors and pivot at 0, so anchoredPosition is the corner of each
// rect and the tests can reuse the numbers directly: Button covers x 100 to 300, y 100 to 180. The
// three rects do not overlap, which lets In() tell the elements apart by place.
constexpr const char* kScene = R"({
  "objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
     "children": [
       {"name": "Group", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "CanvasGroup", "alpha": 0.5}],
        "children": [
          {"name": "Button", "components": [
             {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
              "anchoredPosition": [100, 100], "sizeDelta": [200, 80]},
             {"type": "Image", "color": [1, 0.5, 0, 1]}, {"type": "Button"}]},
          {"name": "Label", "components": [
             {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
              "anchoredPosition": [100, 400], "sizeDelta": [300, 200]},
             {"type": "Text", "text": "", "fontSize": 40, "alignment": "UpperLeft"}]},
          {"name": "Gauge", "components": [
             {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
              "anchoredPosition": [500, 100], "sizeDelta": [100, 100]},
             {"type": "Image", "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.25}]}
        ]}
     ]}
  ]
})";

class UiPainterTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test goes on with an unopened
    // font or a scene that failed to load.
    void SetUp() override {
        ASSERT_TRUE(font.Open(eng::FontFace::FindJapaneseFont())) << "a Japanese font (fonts-ipafont-gothic) is needed";
        eng::RegisterEngineComponents();
        const auto result = eng::SceneLoader::LoadText(engine.scene(), kScene, "paint.json");
        ASSERT_TRUE(result.ok) << result.message();
        engine.StepFrame();
    }
    eng::Text& label() {
        eng::GameObject* o = engine.scene().Find("Canvas/Group/Label");
        eng::Text* t = o ? o->GetComponent<eng::Text>() : nullptr;
        if (!t) std::abort();  // the fixture scene has it
        return *t;
    }
    // Collects the tree anew each time, so edits made to the scene since the last call are
    // painted. Without an input no element is shown as pressed.
    void Paint(const eng::UiInput* input = nullptr) {
        tree.Collect(engine.scene());
        painter.Paint(tree, {720, 1280}, input, 0.0f, list);
    }
    // The vertices whose position lies in `r`.
    std::vector<eng::UiVertex> In(const eng::Rect& r, eng::UiSource source) const {
        // A vertex carries its source as a float, hence the cast before comparing. The margin of
        // 0.01 keeps corners lying exactly on the edge, such as x = 300 for the button. Vertices
        // are tested singly, so a quad that straddles the edge yields fewer than four.
        std::vector<eng::UiVertex> out;
        for (const auto& v : list.vertices)
            if (v.source == static_cast<float>(source) && v.x >= r.x - 0.01f && v.x <= r.x + r.width + 0.01f && v.y >= r.y - 0.01f &&
                v.y <= r.y + r.height + 0.01f)
                out.push_back(v);
        return out;
    }

    // Declaration order matters: members are constructed from top to bottom, and the atlas and
    // layout take the font, the painter takes both. The font is opened only later, in SetUp.
    eng::FontFace font;
    eng::GlyphAtlas atlas{font};
    eng::TextLayout layout{font};
    eng::UiPainter painter{layout, atlas};
    eng::Engine engine;
    eng::UiTree tree;
    eng::UiDrawList list;
};

TEST_F(UiPainterTest, GroupOpacityAndPressedLookTintTheButton) {
    Paint();
    auto quad = In({100, 100, 200, 80}, eng::UiSource::Colour);
    ASSERT_EQ(quad.size(), 4u);
    // 0.5 × 255 is 127.5, stored as 128.
    EXPECT_EQ(quad[0].a, 128) << "the group's alpha 0.5 halves the image's";
    EXPECT_EQ(quad[0].r, 255);

    eng::UiInput input;
    eng::PointerState p;
    // Inside the button, which spans 100 to 300 across and 100 to 180 down.
    p.position = {150, 130};
    p.downThisFrame = p.held = true;
    tree.Collect(engine.scene());
    input.Process(tree, p);
    // Paint collects the tree once more after Process, so the press has to outlast a fresh
    // collection.
    Paint(&input);
    quad = In({100, 100, 200, 80}, eng::UiSource::Colour);
    ASSERT_EQ(quad.size(), 4u);
    // 255 × 0.78 is 198.9, stored as 199. Pressing darkens the colour but leaves the alpha as it
    // was.
    EXPECT_EQ(quad[0].r, 199) << "pressed: darkened to 0.78";
    EXPECT_EQ(quad[0].a, 128);
}

TEST_F(UiPainterTest, FilledImageShowsOnlyItsFraction) {
    Paint();
    const auto quad = In({500, 100, 100, 100}, eng::UiSource::Colour);
    // Exactly one quad must be there, or the largest x below would not describe the gauge alone.
    ASSERT_EQ(quad.size(), 4u);
    float right = 0.0f;
    for (const auto& v : quad) right = std::max(right, v.x);
    // The fill shortens the quad itself: 500 + 0.25 × 100 = 525.
    EXPECT_FLOAT_EQ(right, 525.0f);
}

TEST_F(UiPainterTest, JapaneseTextWrapsInsideItsRectAndKeepsRichColour) {
    label().text = "ボールを<color=#FF0000>発射</color>しました。ジャックポットチャンス！";
    Paint();
    const auto glyphs = In({100, 400, 300, 200}, eng::UiSource::Glyphs);
    const auto all = std::count_if(list.vertices.begin(), list.vertices.end(), [](const auto& v) { return v.source == static_cast<float>(eng::UiSource::Glyphs); });
    // Keeps the comparison below from passing as 0 == 0 when no glyph was drawn.
    ASSERT_GT(all, 0);
    EXPECT_EQ(static_cast<long>(glyphs.size()), all) << "every glyph stays inside the 300-unit-wide rect";
    // Both start beyond reach on the wrong side, so the first vertex replaces them.
    float lowest = 1e9f, highest = -1e9f;
    int red = 0;
    for (const auto& v : glyphs) {
        lowest = std::min(lowest, v.y), highest = std::max(highest, v.y);
        // Adds 1 for each pure red vertex. Alpha is left out of the test because the group halves
        // it for all the text.
        red += v.r == 255 && v.g == 0;
    }
    EXPECT_GT(highest - lowest, 80.0f) << "more than one line of 40-unit text";
    EXPECT_EQ(red, 8) << "the two glyphs in the colour tag, four corners each";
}

TEST_F(UiPainterTest, MeasureMatchesWhatIsDrawn) {
    eng::Text& t = label();
    t.text = "１２３４５６７８９０";  // full-width digits, one em each
    // Ten digits of 40 units need 400, more than the rect's 300, so wrapping would split them over
    // two lines.
    t.wrap = false;
    // The huge width limit keeps the measurement from being bounded by the rect.
    const eng::Vec2 size = layout.Measure(t, 1e9f);
    EXPECT_NEAR(size.x, 400.0f, 1.0f) << "ten full-width digits at 40 units";
    t.alignment = eng::TextAnchor::UpperRight;
    Paint();
    float right = -1e9f;
    for (const auto& v : list.vertices)
        if (v.source == static_cast<float>(eng::UiSource::Glyphs)) right = std::max(right, v.x);
    // The last digit's ink ends a little inside its advance, never past it.
    EXPECT_LE(right, 400.5f);
    EXPECT_GE(right, 388.0f) << "right-aligned text ends at the rect's right edge";
}

// Plain colour never starts a batch of its own: it goes with the picture or the text
// before or after it, and only a change of texture starts a batch.
TEST_F(UiPainterTest, TextAndPlainColourJoinTheOpenBatch) {
    auto picture = [](const char* name) {
        auto sprite = std::make_shared<eng::Sprite>();
        sprite->texture = std::make_shared<eng::Texture>();
        sprite->texture->name = name;
        sprite->texture->width = sprite->texture->height = 64;
        return sprite;
    };
    // Parts given the same picture share one sprite and so one texture, which is what lets their
    // quads be batched together.
    const auto button = picture("button"), panel = picture("panel");
    eng::GameObject* group = engine.scene().Find("Canvas/Group");
    ASSERT_TRUE(group);
    struct Part {
        const char* name;
        std::shared_ptr<eng::Sprite> sprite;  // none: plain colour
        const char* text;
        float y;
    } const parts[] = {
        {"A", button, "ＯＫ", 600}, {"B", button, "もどる", 700}, {"C", nullptr, "", 800},
        {"D", button, "", 900},     {"E", panel, "", 1000},       {"F", button, "ＯＫ", 1100},
    };
    // Each part is added as a later child of the group, so it is painted after the fixture's
    // elements and the parts before it. Its text is a child of the part and comes after the part's
    // image.
    for (const Part& part : parts) {
        eng::GameObject& o = engine.scene().CreateObject(part.name, group);
        auto& rect = o.AddComponent<eng::RectTransform>();
        rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
        rect.anchoredPosition = {20, part.y};
        rect.sizeDelta = {200, 80};
        o.AddComponent<eng::Image>().sprite = part.sprite;
        if (*part.text) {
            // This local hides the fixture's label() for the rest of the block.
            eng::GameObject& label = engine.scene().CreateObject(std::string(part.name) + "Label", &o);
            label.AddComponent<eng::RectTransform>();
            label.AddComponent<eng::Text>().text = part.text;
        }
    }
    engine.StepFrame();
    Paint();
    std::vector<std::string> pictures;
    // A batch with neither atlas nor texture is written as a dash. The expected list has none, so
    // plain colour in a batch of its own fails the comparison.
    for (const eng::UiBatch& b : list.batches)
        pictures.push_back(b.kind == eng::UiTextureKind::GlyphAtlas ? "text" : b.texture ? (*b.texture)->name : "-");
    // The fixture's own plain button and gauge go with the first picture, the plain part C
    // with the text before it.
    EXPECT_EQ(pictures, (std::vector<std::string>{"button", "text", "button", "text", "button", "panel", "button", "text"}));
    // The batches must cover the index list from 0 to its end without gap or overlap, each
    // starting where the one before stopped.
    uint32_t next = 0;
    for (const eng::UiBatch& b : list.batches) {
        EXPECT_EQ(b.firstIndex, next) << "batches keep the painting order";
        next += b.indexCount;
    }
    EXPECT_EQ(next, list.indices.size());
}

// A panel's dimming of the whole screen is drawn without a texture read: it keeps to
// a batch of plain colour, which no picture joins and which joins no picture's batch.
TEST_F(UiPainterTest, WidePlainColourKeepsApartFromPictures) {
    auto sprite = std::make_shared<eng::Sprite>();
    sprite->texture = std::make_shared<eng::Texture>();
    sprite->texture->name = "button";
    sprite->texture->width = sprite->texture->height = 64;
    eng::GameObject* group = engine.scene().Find("Canvas/Group");
    ASSERT_TRUE(group);
    const struct {
        const char* name;
        bool picture;
        eng::Vec2 size;
    } parts[] = {
        {"First", true, {200, 80}}, {"Dim", false, {720, 1280}}, {"Small", false, {100, 50}}, {"Second", true, {200, 80}},
        {"Frame", false, {400, 400}},
    };
    // No position is set, so all the parts lie over each other at one corner and only the painting
    // order separates them. First opens the picture's batch, Dim a wide one that Small joins,
    // Second needs the picture again, and Frame shows that 400 × 400 already counts as wide.
    for (const auto& part : parts) {
        eng::GameObject& o = engine.scene().CreateObject(part.name, group);
        auto& rect = o.AddComponent<eng::RectTransform>();
        rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
        rect.sizeDelta = part.size;
        o.AddComponent<eng::Image>().sprite = part.picture ? sprite : nullptr;
    }
    engine.StepFrame();
    Paint();
    std::vector<std::string> batches;
    for (const eng::UiBatch& b : list.batches)
        batches.push_back(std::string(b.texture ? (*b.texture)->name : "plain") + (b.widePlain ? " wide" : ""));
    // The fixture's small plain parts go with the first picture, the small one after
    // the dimming with it.
    EXPECT_EQ(batches, (std::vector<std::string>{"button", "plain wide", "button", "plain wide"}));
}

TEST_F(UiPainterTest, NothingIsDrawnForInvisibleElements) {
    label().text = "ＯＦＦ";
    eng::GameObject* group = engine.scene().Find("Canvas/Group");
    eng::CanvasGroup* canvasGroup = group ? group->GetComponent<eng::CanvasGroup>() : nullptr;
    ASSERT_TRUE(canvasGroup);
    // The group is the parent of everything the fixture draws, so its alpha alone must remove the
    // button, text and gauge, leaving no vertices rather than transparent ones.
    canvasGroup->alpha = 0.0f;
    Paint();
    EXPECT_TRUE(list.vertices.empty());
}

}  // namespace

// Drawing the interface again allocates nothing once its texts have been seen.
#include "tests/support/AllocationCounter.h"

using testsupport::g_allocations;
using testsupport::g_counting;

namespace {

TEST_F(UiPainterTest, PaintingAgainAllocatesNothing) {
    label().text = "ボール　００００００１２３４";
    eng::UiInput input;
    eng::PointerState pointer;
    Paint(&input);  // the first frame fills the caches
    // Reset after the warm-up, so that only the loop is counted.
    g_allocations = 0;
    g_counting = true;
    for (int frame = 0; frame < 3; ++frame) {
        // The steps are written out to put Process inside the count. It was not part of the
        // warm-up, so even its first run may not allocate.
        tree.Collect(engine.scene());
        input.Process(tree, pointer);
        painter.Paint(tree, {720, 1280}, &input, 0.0f, list);
    }
    // Counting stops before the check, since gtest may allocate for itself.
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0u);
}

}  // namespace
