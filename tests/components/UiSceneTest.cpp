/*
 * Loads a whole option panel from scene text and follows it through to laid out rectangles, so
 * registration, parsing, reference lookup and layout are tested together. The text goes through
 * the scene loader into an engine's scene; objects are then found by path, their loaded values
 * checked, and the canvases updated before positions are read.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/components/Canvas.h"
#include "engine/components/CanvasGroup.h"
#include "engine/components/EngineComponents.h"
#include "engine/components/Image.h"
#include "engine/components/LayoutRebuilder.h"
#include "engine/components/RectTransform.h"
#include "engine/components/Slider.h"
#include "engine/components/Text.h"
#include "engine/scene/SceneLoader.h"

namespace {

// An option panel as a scene file writes it: values, enumeration names and
// references inside the tree reach the components before they wake.
constexpr const char* kOptionPanel = R"({
  "objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
     "children": [
       {"name": "PanelOption",
        "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "CanvasGroup", "alpha": 0.5},
          {"type": "VerticalLayoutGroup", "spacing": 8, "paddingTop": 20, "childAlignment": "UpperCenter",
           "childForceExpandHeight": false}],
        "children": [
          {"name": "SliderSE",
           "components": [
             {"type": "RectTransform", "sizeDelta": [400, 40]},
             {"type": "Slider", "value": 0.7, "fillRect": "@./Fill"}],
           "children": [{"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
          {"name": "Text",
           "components": [
             {"type": "RectTransform", "sizeDelta": [400, 50]},
             {"type": "Text", "text": "ＯＮ", "alignment": "MiddleCenter", "color": [1, 1, 0, 0.8]}]}
        ]}
     ]}
  ]
})";

TEST(UiSceneTest, OptionPanelLoadsAndLaysOut) {
    // Must come before the load, which needs the registered types to turn the names in the text
    // into components.
    eng::RegisterEngineComponents();
    eng::Engine engine;  // 720 × 1280
    const eng::SceneLoadResult result = eng::SceneLoader::LoadText(engine.scene(), kOptionPanel, "option.json");
    // The loader's message is printed on failure, and nothing below runs on a half built tree.
    ASSERT_TRUE(result.ok) << result.message();

    eng::GameObject* sliderObject = engine.scene().Find("Canvas/PanelOption/SliderSE");
    eng::GameObject* textObject = engine.scene().Find("Canvas/PanelOption/Text");
    ASSERT_TRUE(sliderObject && textObject);
    auto* slider = sliderObject->GetComponent<eng::Slider>();
    auto* fill = engine.scene().Find("Canvas/PanelOption/SliderSE/Fill")->GetComponent<eng::RectTransform>();
    auto* text = textObject->GetComponent<eng::Text>();
    ASSERT_TRUE(slider && fill && text);
    EXPECT_FLOAT_EQ(slider->value(), 0.7f);
    // The text gives this reference as a path relative to the slider's object, and it arrives as
    // the RectTransform on that child.
    EXPECT_EQ(slider->fillRect, fill);
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.7f) << "the fill follows the value from the first frame";
    EXPECT_EQ(text->alignment, eng::TextAnchor::MiddleCenter);
    // The text's own alpha of 0.8 is multiplied by the 0.5 of the group above it.
    EXPECT_FLOAT_EQ(text->effectiveAlpha(), 0.4f);

    // No frame has been stepped, so the layout is brought up to date here before the rectangles
    // are read.
    eng::Canvas::ForceUpdateCanvases();
    const eng::Rect sliderRect = sliderObject->GetComponent<eng::RectTransform>()->canvasRect();
    const eng::Rect textRect = textObject->GetComponent<eng::RectTransform>()->canvasRect();
    // A 400 wide row centred in 720 leaves 160 on each side.
    EXPECT_FLOAT_EQ(sliderRect.x, 160.0f);
    EXPECT_FLOAT_EQ(sliderRect.y + sliderRect.height, 1280.0f - 20.0f);
    // The slider is 40 high and starts at 1260, so it ends at 1220; the spacing of 8 puts the top
    // of the text at 1212.
    EXPECT_FLOAT_EQ(textRect.y + textRect.height, sliderRect.y - 8.0f);
}

}  // namespace
