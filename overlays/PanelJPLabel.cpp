/*
 * Shows one logo at a time: ShowWin picks it and restarts the fade, and Update advances the fade
 * through LabelFade and copies it to the canvas group's alpha. Start must have run first, since it
 * supplies the group and clears any running show.
 */
#include "overlays/PanelJPLabel.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/components/CanvasGroup.h"
#include "overlays/LabelFade.h"

namespace game {

void PanelJPLabel::Describe(eng::Fields<PanelJPLabel>& f) {
    f("m_objJPLogoPanel", &PanelJPLabel::m_objJPLogoPanel)
     ("color", &PanelJPLabel::color)
     ("lifeTime", &PanelJPLabel::lifeTime)
     ("FadeInSpd", &PanelJPLabel::FadeInSpd);
}

void PanelJPLabel::Start() {
    cg = GetComponent<eng::CanvasGroup>();
    if (!cg) cg = &gameObject().AddComponent<eng::CanvasGroup>();
    cg->alpha = 0.0f;
    exist = false;
    CloseWin();
}

// Hides the logos only; exist and fade are left alone.
void PanelJPLabel::CloseWin() {
    for (eng::GameObject* logo : m_objJPLogoPanel)
        if (logo) logo->SetActive(false);
}

void PanelJPLabel::ShowWin(int32_t nColor, int32_t nType, float nLifeTime) {
    color = nColor;
    fade = 0.0f;
    exist = true;
    lifeTime = nLifeTime;
    CloseWin();
    // Logos lie in blocks of five per type: colour 2 of type 1 is entry 7.
    const int32_t index = color + kColorCount * nType;
    if (index < 0 || static_cast<size_t>(index) >= m_objJPLogoPanel.size() || !m_objJPLogoPanel[static_cast<size_t>(index)]) {
        // exist is already set, so the fade still runs with no logo active.
        eng::Log::Error("PanelJPLabel: no logo for colour " + std::to_string(nColor) + ", type " + std::to_string(nType));
        return;
    }
    m_objJPLogoPanel[static_cast<size_t>(index)]->SetActive(true);
}

void PanelJPLabel::Update() {
    if (!exist) return;
    LabelFade::Advance(exist, lifeTime, fade, FadeInSpd, eng::Time::deltaTime());
    // The logo stays active, invisible, once faded out.
    if (cg) cg->alpha = std::clamp(fade, 0.0f, 1.0f);
}

}  // namespace game
