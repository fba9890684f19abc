/*
 * Builds and finds the canvas on which the house adverts are drawn. The scene's object tree is the
 * only record of it: lookups go by name, from the canvas to its child and on to the component,
 * with no pointer cached here. Banner and RewardedPanel build the canvas when it is missing, while
 * the Find versions return null. Post lets the adverts defer their events to the next frame.
 */
#include "services/HouseAdOverlay.h"

#include <string>

#include "core/ShareText.h"
#include "engine/Engine.h"
#include "engine/components/Button.h"
#include "engine/components/Canvas.h"
#include "engine/components/Image.h"
#include "engine/components/RectTransform.h"
#include "engine/components/Text.h"
#include "services/HouseAdBanner.h"
#include "services/HouseRewardedAdPanel.h"

namespace game {

namespace {

// Used both to create the objects and to find them again, so each name must stay unique among the
// canvas's children.
constexpr const char* kBannerName = "Banner";
constexpr const char* kRewardedName = "RewardedAd";

// Looks of the house adverts.
struct OverlayLook {
    eng::Color bannerColor{0.08f, 0.10f, 0.22f, 1.0f};
    eng::Color panelColor{0.0f, 0.0f, 0.0f, 0.92f};
    eng::Color closeColor{0.85f, 0.85f, 0.85f, 1.0f};
    eng::Color textColor{1.0f, 1.0f, 1.0f, 1.0f};
    eng::Color closeTextColor{0.1f, 0.1f, 0.1f, 1.0f};
    float bannerFontSize = 26.0f;    // canvas units per em
    float titleFontSize = 40.0f;     // canvas units per em
    float messageFontSize = 36.0f;   // canvas units per em
    float countdownFontSize = 32.0f;  // canvas units per em
    eng::Vec2 closeSize{160.0f, 72.0f};  // canvas units
    float margin = 24.0f;               // canvas units from the screen's edges
};
const OverlayLook kLook;

eng::RectTransform& Stretch(eng::GameObject& o) {
    auto& rect = o.AddComponent<eng::RectTransform>();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    // With the anchors at the parent's corners, a zero delta makes the rectangle exactly the
    // parent's size.
    rect.sizeDelta = {0.0f, 0.0f};
    return rect;
}

// A text across its parent, between the fractions `bottom` and `top` of its height.
eng::Text& Label(eng::Scene& scene, eng::GameObject& parent, const char* name, const std::string& text, float size,
                 float bottom, float top, const eng::Color& color) {
    eng::GameObject& o = scene.CreateObject(name, &parent);
    eng::RectTransform& rect = Stretch(o);
    // Narrows the stretched rectangle: 0.70 and 0.80 leave a strip one tenth of the parent's
    // height.
    rect.anchorMin = {0.0f, bottom};
    rect.anchorMax = {1.0f, top};
    auto& label = o.AddComponent<eng::Text>();
    label.text = text;
    label.fontSize = size;
    label.alignment = eng::TextAnchor::MiddleCenter;
    label.color = color;
    // Keeps the text from taking presses meant for the control behind it.
    label.raycastTarget = false;
    return label;
}

void BuildBanner(eng::Scene& scene, eng::GameObject& canvas) {
    eng::GameObject& o = scene.CreateObject(kBannerName, &canvas);
    o.SetActive(false);
    o.AddComponent<eng::RectTransform>();
    o.AddComponent<eng::Image>().color = kLook.bannerColor;
    auto& banner = o.AddComponent<HouseAdBanner>();
    const std::string text = std::string(ShareText::kHashtag) + "　" + std::string(ShareText::kGeneralSentence);
    banner.m_text = &Label(scene, o, "Text", text, kLook.bannerFontSize, 0.0f, 1.0f, kLook.textColor);
}

void BuildRewardedPanel(eng::Scene& scene, eng::GameObject& canvas) {
    eng::GameObject& o = scene.CreateObject(kRewardedName, &canvas);
    o.SetActive(false);
    Stretch(o);
    o.AddComponent<eng::Image>().color = kLook.panelColor;
    // A control over the whole screen: a press anywhere belongs to the advert, not
    // to the playfield beneath it.
    o.AddComponent<eng::Button>();
    auto& panel = o.AddComponent<HouseRewardedAdPanel>();

    Label(scene, o, "Title", "広告", kLook.titleFontSize, 0.70f, 0.80f, kLook.textColor);
    const std::string message = std::string(ShareText::kHashtag) + "\n" + std::string(ShareText::kGeneralSentence);
    Label(scene, o, "Message", message, kLook.messageFontSize, 0.40f, 0.70f, kLook.textColor);
    panel.m_textCountdown = &Label(scene, o, "Countdown", "", kLook.countdownFontSize, 0.25f, 0.35f, kLook.textColor);

    eng::GameObject& close = scene.CreateObject("Close", &o);
    auto& rect = close.AddComponent<eng::RectTransform>();
    // Anchors and pivot share the top right corner, so the negative margin moves the button
    // inwards: it covers 24 to 184 units from the right edge and 24 to 96 from the top.
    rect.anchorMin = rect.anchorMax = rect.pivot = {1.0f, 1.0f};
    rect.sizeDelta = kLook.closeSize;
    rect.anchoredPosition = {-kLook.margin, -kLook.margin};
    close.AddComponent<eng::Image>().color = kLook.closeColor;
    panel.m_btnClose = &close.AddComponent<eng::Button>();
    // The listener keeps a reference to the panel, which must therefore outlive the button's
    // presses; the button sits beneath the panel's own object.
    panel.m_btnClose->onClick.AddListener([&panel] { panel.Close(); });
    Label(scene, close, "Text", "閉じる", kLook.countdownFontSize, 0.0f, 1.0f, kLook.closeTextColor);
}

template <class T>
T* ChildComponent(eng::GameObject* canvas, const char* name) {
    if (!canvas) return nullptr;
    // Must reach inactive children as well, since both adverts start hidden.
    eng::Transform* child = canvas->transform().Find(name);
    return child ? child->gameObject().GetComponent<T>() : nullptr;
}

}  // namespace

eng::GameObject* HouseAdOverlay::FindCanvas() {
    if (!eng::Engine::HasCurrent()) return nullptr;
    return eng::Engine::Current().scene().Find(kCanvasName);
}

// Needs a running engine when called: without one FindCanvas gives null and the code goes on to
// Engine::Current.
eng::GameObject& HouseAdOverlay::Canvas() {
    if (eng::GameObject* found = FindCanvas()) return *found;
    eng::Scene& scene = eng::Engine::Current().scene();
    eng::GameObject& canvas = scene.CreateObject(kCanvasName);
    canvas.AddComponent<eng::RectTransform>();
    canvas.AddComponent<eng::Canvas>().sortingOrder = kSortingOrder;
    scene.DontDestroyOnLoad(canvas);
    BuildBanner(scene, canvas);
    BuildRewardedPanel(scene, canvas);
    return canvas;
}

// Dereferenced without a check because Canvas builds both children along with the canvas.
HouseAdBanner& HouseAdOverlay::Banner() { return *ChildComponent<HouseAdBanner>(&Canvas(), kBannerName); }

HouseRewardedAdPanel& HouseAdOverlay::RewardedPanel() {
    return *ChildComponent<HouseRewardedAdPanel>(&Canvas(), kRewardedName);
}

// Builds nothing, so hiding a banner does not create a canvas just to hide it.
HouseAdBanner* HouseAdOverlay::FindBanner() { return ChildComponent<HouseAdBanner>(FindCanvas(), kBannerName); }

HouseRewardedAdPanel* HouseAdOverlay::FindRewardedPanel() {
    return ChildComponent<HouseRewardedAdPanel>(FindCanvas(), kRewardedName);
}

void HouseAdOverlay::Post(std::function<void()> action) {
    if (!action) return;
    // With no engine the action has finished before Post returns, so callers set the state it
    // reads before posting.
    if (eng::Engine::HasCurrent()) eng::StartDelayed(0.0f, std::move(action));
    else action();
}

}  // namespace game
