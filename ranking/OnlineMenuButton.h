#pragma once
// A control of the game scene that leads to the online parts: the world ranking
// panel or the account scenes. It closes the menu it sits in first.
#include <cstdint>

#include "engine/Object.h"

namespace game {

class MainManager;

class OnlineMenuButton : public eng::ComponentOf<OnlineMenuButton> {
public:
    static constexpr const char* kTypeName = "OnlineMenuButton";
    static void Describe(eng::Fields<OnlineMenuButton>& f);

    enum Action : int32_t { kWorldRanking = 0, kAccount = 1 };

    int32_t action = kWorldRanking;
    MainManager* mm = nullptr;  // none: the scene's controller
    eng::GameObject* m_objPanelClose = nullptr;  // the panel this control closes, if any

    void Start() override;
    void OnClick();

private:
    MainManager* Controller();
};

}  // namespace game
