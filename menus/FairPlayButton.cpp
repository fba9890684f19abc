#include "menus/FairPlayButton.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/components/Button.h"
#include "menus/PanelFairPlay.h"

namespace game {

void FairPlayButton::Describe(eng::Fields<FairPlayButton>& f) {
    f("handler", &FairPlayButton::handler)("panel", &FairPlayButton::panel)(
        "m_objPlaceUnder", &FairPlayButton::m_objPlaceUnder);
}

// Moved here rather than in Awake: Awake runs while the scene activates the
// canvas's children, which must not change under it.
void FairPlayButton::Start() {
    if (m_objPlaceUnder && gameObject().parent() != m_objPlaceUnder)
        transform().SetParent(&m_objPlaceUnder->transform(), /*worldPositionStays=*/false);
    if (!PanelFairPlay::FindHandler(handler)) {
        eng::Log::Error(gameObject().name() + ": no fair-play handler named \"" + handler + "\"");
        return;
    }
    if (auto* button = GetComponent<eng::Button>()) button->onClick.AddListener([this] { Invoke(); });
    else eng::Log::Error(gameObject().name() + ": FairPlayButton needs a Button");
    if (PanelFairPlay* target = Target()) target->Preload();
}

// The view starts inactive, so the search includes inactive objects.
PanelFairPlay* FairPlayButton::Target() const {
    return panel ? panel : gameObject().scene().FindObjectOfType<PanelFairPlay>(true);
}

bool FairPlayButton::Invoke() {
    const PanelFairPlay::Handler h = PanelFairPlay::FindHandler(handler);
    PanelFairPlay* target = Target();
    if (!h || !target) return false;
    (target->*h)();
    return true;
}

}  // namespace game
