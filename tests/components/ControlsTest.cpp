/*
 * Exercises the interface controls and the event type under them: who is called, in what order,
 * and when a call is held back. The fixture puts a button below a panel, so switching the panel or
 * a group on it affects the button, and listeners write into a shared list whose exact sequence is
 * compared. The slider and toggle tests record the values they hear. The last test builds a
 * three-level tree of its own to follow alpha and raycast blocking through nested groups.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/components/Button.h"
#include "engine/components/CanvasGroup.h"
#include "engine/components/Event.h"
#include "engine/components/Image.h"
#include "engine/components/Slider.h"
#include "engine/components/Toggle.h"

namespace {

class ControlsTest : public ::testing::Test {
protected:
    eng::Engine engine;
    eng::GameObject& panel = engine.scene().CreateObject("Panel");
    eng::GameObject& buttonObject = engine.scene().CreateObject("Button", &panel);
    eng::Button& button = buttonObject.AddComponent<eng::Button>();
    std::vector<std::string> calls;
};

TEST_F(ControlsTest, ButtonCallsListenersInOrderWithItsInstanceId) {
    const int id = buttonObject.instanceId();
    button.onClick.AddListener([this] { calls.push_back("first"); });
    button.onClick.AddListener([this, id] { calls.push_back("second " + std::to_string(id)); });
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second " + std::to_string(id)}));

    button.onClick.RemoveAllListeners();
    button.onClick.AddListener([this] { calls.push_back("rebound"); });
    calls.clear();
    button.Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"rebound"}));
}

// Each switch is turned off alone and back on before the next, so every refusal has one cause;
// only the last click reaches the listener.
TEST_F(ControlsTest, ButtonIgnoresPressesWhileNotTakingInput) {
    button.onClick.AddListener([this] { calls.push_back("click"); });
    button.interactable = false;
    EXPECT_FALSE(button.Click());
    button.interactable = true;
    auto& group = panel.AddComponent<eng::CanvasGroup>();
    group.interactable = false;
    EXPECT_FALSE(button.Click()) << "a group above switches the button off";
    group.interactable = true;
    panel.SetActive(false);
    EXPECT_FALSE(button.Click());
    panel.SetActive(true);
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(calls.size(), 1u);
}

// Walks through two calls. Invoke(1) runs a, which removes c and adds a listener, then b, which
// removes itself; the added listener waits for the next call. Invoke(2) runs a and that first
// addition, while a's second addition waits in turn.
TEST_F(ControlsTest, ListenersChangingTheListDuringACall) {
    eng::Event<int> event;
    eng::ListenerId later = 0;
    event.AddListener([&](int v) {
        calls.push_back("a" + std::to_string(v));
        event.RemoveListener(later);  // not called any more, not even now
        event.AddListener([&](int w) { calls.push_back("added" + std::to_string(w)); });
    });
    eng::ListenerId self = 0;
    // The id is known only after AddListener returns, so the listener captures self by reference.
    self = event.AddListener([&](int v) {
        calls.push_back("b" + std::to_string(v));
        event.RemoveListener(self);  // removing the running listener is safe
    });
    later = event.AddListener([&](int v) { calls.push_back("c" + std::to_string(v)); });

    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1"}));
    calls.clear();
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "added2"}));
    EXPECT_EQ(event.listenerCount(), 3u);  // "a" and two added ones

    calls.clear();
    event.RemoveAll();
    event.Invoke(3);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ControlsTest, EventDestroyedByItsOwnListenerStopsCleanly) {
    auto owned = std::make_unique<eng::Event<>>();
    owned->AddListener([&] {
        calls.push_back("closes");
        // Destroys the event in the middle of its own Invoke, which must then stop without
        // touching its list again.
        owned.reset();
    });
    owned->AddListener([&] { calls.push_back("never"); });
    owned->Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"closes"}));
    EXPECT_EQ(owned, nullptr);

    // Destroying the button's object from a handler waits for the frame's end.
    button.onClick.AddListener([this] { engine.scene().Destroy(buttonObject); });
    button.onClick.AddListener([this] { calls.push_back("still called"); });
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(calls.back(), "still called");
    // Until this step the destroyed object stays in place, which is why the second handler still
    // ran.
    engine.StepFrame();
    EXPECT_EQ(engine.scene().Find("Panel/Button"), nullptr);
}

TEST_F(ControlsTest, SliderClampsAndNotifiesOnlyOnChange) {
    auto& slider = panel.AddComponent<eng::Slider>();
    std::vector<float> heard;
    slider.onValueChanged.AddListener([&heard](float v) { heard.push_back(v); });

    slider.SetValue(0.25f);
    slider.SetValue(0.25f);  // no change, no call
    slider.SetValue(3.0f);   // clamped to 1
    slider.SetValue(1.5f);   // still 1: no call
    slider.SetValue(-2.0f);
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 1.0f, 0.0f}));

    slider.SetValueWithoutNotify(0.6f);
    EXPECT_FLOAT_EQ(slider.value(), 0.6f);
    EXPECT_EQ(heard.size(), 3u);

    slider.minValue = 0.0f;
    slider.maxValue = 10.0f;
    slider.wholeNumbers = true;
    // Rounded to 6, which is 6 / 10 = 0.6 of the new range.
    slider.SetValue(6.4f);
    EXPECT_FLOAT_EQ(slider.value(), 6.0f);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.6f);
    EXPECT_EQ(heard.size(), 4u);

    // A fill bar follows the value along the slider.
    auto& fill = engine.scene().CreateObject("Fill", &panel).AddComponent<eng::RectTransform>();
    slider.fillRect = &fill;
    slider.SetValue(8.0f);
    // 8 in a range of 0 to 10 puts the right anchor at 0.8, while the left one stays at 0.
    EXPECT_FLOAT_EQ(fill.anchorMax.x, 0.8f);
    EXPECT_FLOAT_EQ(fill.anchorMin.x, 0.0f);
}

TEST_F(ControlsTest, ToggleFlipsAndShowsItsCheckMark) {
    auto& toggle = panel.AddComponent<eng::Toggle>();
    auto& mark = engine.scene().CreateObject("Checkmark", &panel).AddComponent<eng::Image>();
    toggle.graphic = &mark;
    std::vector<bool> heard;
    toggle.onValueChanged.AddListener([&heard](bool on) { heard.push_back(on); });
    // The toggle starts on, so the click turns it off and hides the mark.
    EXPECT_TRUE(toggle.Click());
    EXPECT_FALSE(toggle.isOn());
    EXPECT_FALSE(mark.enabled());
    toggle.SetIsOn(false);
    toggle.SetIsOnWithoutNotify(true);
    EXPECT_TRUE(mark.enabled());
    // Only the click is heard: SetIsOn(false) changes nothing, and the switch back on is made
    // without notice, though it does show the mark.
    EXPECT_EQ(heard, (std::vector<bool>{false}));
}

TEST(CanvasGroupTest, AlphaMultipliesDownTheTreeUntilAGroupIgnoresItsParents) {
    eng::Engine engine;
    eng::GameObject& root = engine.scene().CreateObject("Root");
    eng::GameObject& middle = engine.scene().CreateObject("Middle", &root);
    eng::GameObject& leaf = engine.scene().CreateObject("Leaf", &middle);
    auto& image = leaf.AddComponent<eng::Image>();
    image.color.a = 0.5f;
    EXPECT_FLOAT_EQ(image.effectiveAlpha(), 0.5f);

    auto& outer = root.AddComponent<eng::CanvasGroup>();
    auto& inner = middle.AddComponent<eng::CanvasGroup>();
    outer.alpha = 0.8f;
    inner.alpha = 0.5f;
    EXPECT_FLOAT_EQ(eng::CanvasGroup::EffectiveAlpha(leaf), 0.4f);
    // The image's own alpha times both groups: 0.5 * 0.5 * 0.8 = 0.2.
    EXPECT_FLOAT_EQ(image.effectiveAlpha(), 0.2f);

    outer.alpha = 1.7f;  // read as fully opaque
    EXPECT_FLOAT_EQ(image.effectiveAlpha(), 0.25f);
    inner.SetEnabled(false);
    // The disabled inner group drops out and the outer one reads as 1, leaving the image's own
    // 0.5.
    EXPECT_FLOAT_EQ(image.effectiveAlpha(), 0.5f);
    inner.SetEnabled(true);
    outer.alpha = 0.0f;
    inner.ignoreParentGroups = true;
    // The outer alpha of 0 would hide the image, but the inner group cuts it off: 0.5 * 0.5 =
    // 0.25.
    EXPECT_FLOAT_EQ(image.effectiveAlpha(), 0.25f);

    outer.blocksRaycasts = false;
    EXPECT_TRUE(eng::CanvasGroup::AllowsRaycasts(leaf)) << "the inner group ignores the outer one";
    inner.ignoreParentGroups = false;
    // With the inner group no longer ignoring its parents, the outer group's block reaches the
    // leaf.
    EXPECT_FALSE(eng::CanvasGroup::AllowsRaycasts(leaf));
}

}  // namespace
