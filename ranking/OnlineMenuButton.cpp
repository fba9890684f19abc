/*
 * Plays the click sound, then opens either the account scenes or the world ranking panel,
 * depending on action. Both paths draw on the controller that Controller finds.
 */
#include "ranking/OnlineMenuButton.h"

#include "core/Constants.h"
#include "core/MainManager.h"
#include "engine/Scene.h"
#include "engine/components/Button.h"
#include "presentation/SoundManager.h"
#include "ranking/AccountScenes.h"
#include "ranking/PanelWorldRanking.h"

namespace game {

void OnlineMenuButton::Describe(eng::Fields<OnlineMenuButton>& f) {
    f("action", &OnlineMenuButton::action)("mm", &OnlineMenuButton::mm)("m_objPanelClose", &OnlineMenuButton::m_objPanelClose);
}

// The assigned controller wins, then the static instance, and the scene search comes last. The
// result can still be null, so OnClick tests it before each use.
MainManager* OnlineMenuButton::Controller() {
    if (mm) return mm;
    if (MainManager::inst) return MainManager::inst;
    return gameObject().scene().FindObjectOfType<MainManager>();
}

void OnlineMenuButton::Start() {
    if (auto* button = GetComponent<eng::Button>()) button->onClick.AddListener([this] { OnClick(); });
}

void OnlineMenuButton::OnClick() {
    MainManager* controller = Controller();
    if (controller && controller->m_SoundManager) controller->m_SoundManager->playSE(Constants::Sound::SE::GET_NOMAL);
    if (action == kAccount) {
        AccountScenes::Open(controller ? controller->m_UserDataManager : nullptr);
        return;
    }
    // The controller's direct pointer is preferred; without it the component is looked up on the
    // panel's object.
    PanelWorldRanking* panel = controller ? controller->m_PanelWorldRanking : nullptr;
    if (!panel && controller && controller->m_objPanelWorldRanking)
        panel = controller->m_objPanelWorldRanking->GetComponent<PanelWorldRanking>();
    // Leaving before the menu is closed keeps the player from facing neither menu nor panel.
    if (!panel) return;
    if (m_objPanelClose) m_objPanelClose->SetActive(false);
    panel->Open();
}

}  // namespace game
