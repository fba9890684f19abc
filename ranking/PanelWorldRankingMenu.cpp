/*
 * Switches the ranking screen between a mode choice and two boards. Init must run before the first
 * click: it fetches the board components, gives them what they share with the menu and binds the
 * buttons. Clicks on the three buttons meet in OnClick, which tells them apart by id. A board is
 * left through its own back button, which shows the mode panel again without passing through this
 * class.
 */
#include "ranking/PanelWorldRankingMenu.h"

#include "core/Constants.h"
#include "core/MainManager.h"
#include "engine/components/Button.h"
#include "presentation/SoundManager.h"
#include "ranking/PanelButtons.h"
#include "ranking/PanelWorldRanking.h"
#include "ranking/PanelWorldRankingMultiple.h"
#include "ranking/PanelWorldRankingStandard.h"

namespace game {

namespace {

void Show(eng::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

template <class T>
T* ComponentOn(eng::GameObject* object) {
    return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace

void PanelWorldRankingMenu::Describe(eng::Fields<PanelWorldRankingMenu>& f) {
    f("mm", &PanelWorldRankingMenu::mm)
     ("m_BtnBack", &PanelWorldRankingMenu::m_BtnBack)
     ("m_BtnStandard", &PanelWorldRankingMenu::m_BtnStandard)
     ("m_BtnMultiple", &PanelWorldRankingMenu::m_BtnMultiple)
     ("m_objPanelMode", &PanelWorldRankingMenu::m_objPanelMode)
     ("m_objPanelStandard", &PanelWorldRankingMenu::m_objPanelStandard)
     ("m_objPanelMultiple", &PanelWorldRankingMenu::m_objPanelMultiple);
}

void PanelWorldRankingMenu::Init() {
    // Back hides the mode choice along with the menu, so this call brings it back when the menu is
    // set up again.
    Show(m_objPanelMode, true);
    Show(m_objPanelStandard, false);
    Show(m_objPanelMultiple, false);
    m_PanelStandard = ComponentOn<PanelWorldRankingStandard>(m_objPanelStandard);
    m_PanelMultiple = ComponentOn<PanelWorldRankingMultiple>(m_objPanelMultiple);
    if (m_PanelStandard) {
        m_PanelStandard->mm = mm;
        m_PanelStandard->m_objPanelMode = m_objPanelMode;
        m_PanelStandard->Init();
    }
    // Only the wiring is done here. This board's Init also fills its list, so OnClick runs it at
    // each opening instead.
    if (m_PanelMultiple) {
        m_PanelMultiple->mm = mm;
        m_PanelMultiple->m_objPanelMode = m_objPanelMode;
    }
    // The callback holds a bare this, so the bindings must not be called after the panel is gone.
    const auto onClick = [this](int32_t id) { OnClick(id); };
    PanelButtons::Bind(m_BtnStandard, onClick);
    PanelButtons::Bind(m_BtnMultiple, onClick);
    PanelButtons::Bind(m_BtnBack, onClick);
}

void PanelWorldRankingMenu::OnClick(int32_t id) {
    if (id == PanelButtons::Id(m_BtnStandard)) {
        Show(m_objPanelMode, false);
        Show(m_objPanelStandard, true);
        // Filled on every opening, so that it shows the records fetched last.
        if (m_PanelStandard) m_PanelStandard->ShowRanking();
    } else if (id == PanelButtons::Id(m_BtnMultiple)) {
        Show(m_objPanelMode, false);
        Show(m_objPanelMultiple, true);
        if (m_PanelMultiple) m_PanelMultiple->Init();
    } else if (id == PanelButtons::Id(m_BtnBack)) {
        Show(m_objPanelMode, false);
        gameObject().SetActive(false);
        // Without this the root panel would stay open with nothing on it.
        if (m_PanelWorldRanking) Show(m_PanelWorldRanking->m_objPanelWorldRankingEnter, true);
    }
    if (mm && mm->m_SoundManager) mm->m_SoundManager->playSE(Constants::Sound::SE::GET_NOMAL);
}

}  // namespace game
