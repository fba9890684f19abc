/*
 * Plays pointer and keyboard input into a small canvas scene and checks who receives it: a control
 * or the game behind it. Each simulated frame writes the pointer, collects the UI tree from the
 * scene, lets the input handler process it and then steps the engine. A press that a control takes
 * is hidden from the game, and later frames of the same press continue from it, so tests send
 * press, move and release as separate frames.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Engine.h"
#include "engine/components/Button.h"
#include "engine/components/CanvasGroup.h"
#include "engine/components/EngineComponents.h"
#include "engine/components/InputField.h"
#include "engine/components/RectTransform.h"
#include "engine/components/ScrollRect.h"
#include "engine/components/Slider.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiTree.h"

namespace {

// A 720 × 1280 screen: canvas units are pixels. A full-screen panel (an image that
// takes rays but is no control), a button, a slider, a list with a button row, and
// a password field.
constexpr const char* kScene = R"({
  "objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
     "children": [
       {"name": "Panel", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Image", "color": [0, 0, 0, 0.3]}],
        "children": [
          {"name": "Button", "components": [
             {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
              "anchoredPosition": [100, 100], "sizeDelta": [200, 80]},
             {"type": "Image"}, {"type": "Button"}]},
          {"name": "Slider", "components": [
             {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
              "anchoredPosition": [100, 300], "sizeDelta": [400, 40]},
             {"type": "Image"},
             {"type": "Slider", "value": 0.2, "handleRect": "@./Area/Handle"}],
           "children": [
             {"name": "Area", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
              "children": [
                {"name": "Handle", "components": [{"type": "RectTransform", "sizeDelta": [20, 40]}, {"type": "Image"}]}]}]},
          {"name": "List", "components": [
             {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
              "anchoredPosition": [100, 500], "sizeDelta": [400, 200]},
             {"type": "Image"},
             {"type": "ScrollRect", "content": "@./Content"}],
           "children": [
             {"name": "Content", "components": [
                {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                 "sizeDelta": [0, 800]}],
              "children": [
                {"name": "Row", "components": [
                   {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                    "sizeDelta": [0, 100]},
                   {"type": "Image"}, {"type": "Button"}]}]}]},
          {"name": "Field", "components": [
             {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
              "anchoredPosition": [100, 800], "sizeDelta": [400, 60]},
             {"type": "Image"},
             {"type": "InputField", "contentType": "Password", "textComponent": "@./Text"}],
           "children": [{"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}
        ]}
     ]}
  ]
})";

// GoogleTest builds a new fixture for each test, so click counts, focus and a held press don't
// carry over from one test to the next.
class UiInputTest : public ::testing::Test {
protected:
    // The component types are registered before the scene text that names them is loaded. A failed
    // load ends the test here, before its body can look up objects that don't exist.
    void SetUp() override {
        eng::RegisterEngineComponents();
        const auto result = eng::SceneLoader::LoadText(engine.scene(), kScene, "ui.json");
        ASSERT_TRUE(result.ok) << result.message();
        engine.StepFrame();
    }
    eng::GameObject& Object(const char* path) {
        eng::GameObject* o = engine.scene().Find(path);
        if (!o) std::abort();  // the fixture scene has every path the tests name
        return *o;
    }
    // Returns a reference into the scene, so a test can change the component or keep watching it
    // over several frames.
    template <class T>
    T& Get(const char* path) {
        T* c = Object(path).GetComponent<T>();
        if (!c) std::abort();
        return *c;
    }

    // One frame of input: the pointer at (x, y), going down, held or coming up.
    bool Frame(float x, float y, bool down, bool held, bool up) {
        // This is the engine's own pointer state, not a copy: what Process changes in it is what
        // the following StepFrame works with.
        eng::PointerState& p = engine.pointer();
        p.position = {x, y};
        p.downThisFrame = down;
        p.held = held;
        p.upThisFrame = up;
        // Collected anew each frame, so that changes a test made to groups, buttons or scrolling
        // since the last frame count for this one.
        tree.Collect(engine.scene());
        const bool taken = input.Process(tree, p);
        // Read after Process, which clears the flag when a control takes the press, and before the
        // engine's step can touch it.
        gameSawDown = p.downThisFrame;
        engine.StepFrame();
        return taken;
    }
    // Reports whether the press was taken; the result of the release frame is dropped.
    bool Tap(float x, float y) {
        const bool taken = Frame(x, y, true, true, false);
        Frame(x, y, false, false, true);
        return taken;
    }

    // Members are destroyed in reverse order, so the input and the tree go before the engine whose
    // scene objects the tree's nodes point to.
    eng::Engine engine;
    eng::UiTree tree;
    eng::UiInput input;
    bool gameSawDown = false;
    int clicks = 0;
};

TEST_F(UiInputTest, ButtonTakesThePressAndClicksOnRelease) {
    Get<eng::Button>("Canvas/Panel/Button").onClick.AddListener([this] { ++clicks; });
    // The button covers x 100 to 300 and y 100 to 180, counted from the lower left, so (150, 130)
    // is inside it.
    EXPECT_TRUE(Frame(150, 130, true, true, false));
    EXPECT_FALSE(gameSawDown) << "a press on a button never reaches the playfield";
    EXPECT_TRUE(input.IsPressed(Object("Canvas/Panel/Button")));
    EXPECT_EQ(clicks, 0) << "nothing happens until the release";
    Frame(150, 130, false, false, true);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(input.IsPressed(Object("Canvas/Panel/Button")));
}

TEST_F(UiInputTest, PressOnPanelBackgroundOrOutsideGoesToTheGame) {
    EXPECT_FALSE(Frame(600, 1200, true, true, false)) << "the panel's image takes rays but is no control";
    EXPECT_TRUE(gameSawDown);
    Frame(600, 1200, false, false, true);
}

TEST_F(UiInputTest, ReleaseAwayFromTheButtonCancelsTheClick) {
    Get<eng::Button>("Canvas/Panel/Button").onClick.AddListener([this] { ++clicks; });
    Frame(150, 130, true, true, false);
    // Still held, but 200 units past the button's right edge at 300.
    Frame(500, 130, false, true, false);
    EXPECT_FALSE(input.IsPressed(Object("Canvas/Panel/Button"))) << "the pressed look goes when the pointer leaves";
    Frame(500, 130, false, false, true);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiInputTest, ControlsSwitchedOffByGroupOrStateLetThePressThrough) {
    Get<eng::Button>("Canvas/Panel/Button").onClick.AddListener([this] { ++clicks; });
    // The group sits on the panel, the button's parent, so this also shows that its setting
    // reaches down to children.
    auto& group = Object("Canvas/Panel").AddComponent<eng::CanvasGroup>();
    group.blocksRaycasts = false;
    EXPECT_FALSE(Frame(150, 130, true, true, false));
    EXPECT_TRUE(gameSawDown);
    Frame(150, 130, false, false, true);
    // Rays are let in again so that the second half depends on the button's own state alone.
    group.blocksRaycasts = true;
    Get<eng::Button>("Canvas/Panel/Button").interactable = false;
    EXPECT_FALSE(Tap(150, 130));
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiInputTest, SliderFollowsThePointerAcrossItsTrack) {
    auto& slider = Get<eng::Slider>("Canvas/Panel/Slider");
    EXPECT_TRUE(Frame(200, 320, true, true, false));
    // The track runs from x 100 to 500, so (200 - 100) / 400 = 0.25. The handle starts around 180,
    // which means a press beside it moves the value at once.
    EXPECT_NEAR(slider.value(), 0.25f, 1e-4f);
    Frame(400, 320, false, true, false);
    EXPECT_NEAR(slider.value(), 0.75f, 1e-4f);
    // The pointer is far off the slider, yet the drag still drives it because the press began
    // there.
    Frame(900, 320, false, true, false);
    EXPECT_FLOAT_EQ(slider.value(), 1.0f) << "held in range past the end";
    Frame(900, 320, false, false, true);
}

TEST_F(UiInputTest, DragInListScrollsAndTakesOverThePressOfARow) {
    Get<eng::Button>("Canvas/Panel/List/Content/Row").onClick.AddListener([this] { ++clicks; });
    auto& scroll = Get<eng::ScrollRect>("Canvas/Panel/List");
    // 1 is the top of the list; scrolling towards the end lowers the value.
    ASSERT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1.0f);
    EXPECT_TRUE(Frame(300, 650, true, true, false)) << "the row button is hit";
    Frame(300, 655, false, true, false);
    EXPECT_TRUE(input.IsPressed(Object("Canvas/Panel/List/Content/Row"))) << "a small move is still a press";
    // The pointer is now 300 above where it went down. The row has moved up with it, so the
    // missing click comes from the drag and not from the pointer leaving the row.
    Frame(300, 950, false, true, false);
    Frame(300, 950, false, false, true);
    EXPECT_EQ(clicks, 0) << "the drag took the press over";
    // The content is 800 tall in a view of 200, which leaves 600 to scroll. The whole 300 since
    // the press counts, so the result is 0.5.
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1.0f - 300.0f / 600.0f, 1e-3f);
}

TEST_F(UiInputTest, TextFieldTakesTheKeyboardUntilATapElsewhere) {
    auto& field = Get<eng::InputField>("Canvas/Panel/Field");
    EXPECT_FALSE(input.wantsTextInput());
    Tap(200, 830);
    ASSERT_TRUE(input.wantsTextInput());
    // Each of these characters takes three bytes in UTF-8, so counting or deleting by bytes would
    // show up in the checks below.
    input.TypeText("秘密");
    input.TypeText("7");
    input.Backspace();
    EXPECT_EQ(field.text(), "秘密");
    EXPECT_EQ(field.displayText(), "**") << "one mask per character, not per byte";
    // This spot holds nothing but the panel's image, so a tap that no control takes is enough to
    // end the typing.
    Tap(600, 1200);
    EXPECT_FALSE(input.wantsTextInput());
    input.TypeText("x");
    EXPECT_EQ(field.text(), "秘密") << "typing after losing focus goes nowhere";
}

TEST_F(UiInputTest, HitTestFindsTheTopmostElementAndHonoursScrollClipping) {
    const eng::UiNode* hit = nullptr;
    // No frame is run in this test, so the tree has to be filled by hand before it is searched.
    tree.Collect(engine.scene());
    // The panel covers this point too; the button wins as its child, drawn over it.
    hit = eng::UiInput::HitTest(tree, {150, 130});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Button");
    // The row's content reaches below the list's bottom edge; what is outside the
    // view is not hit.
    hit = eng::UiInput::HitTest(tree, {300, 480});
    // The list's view spans y 500 to 700, so 480 lies below it and the hit falls through to the
    // panel. HitTest reports images that take rays, even those that Process would not let take a
    // press.
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Panel");
}

}  // namespace
