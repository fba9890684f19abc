#pragma once
// The ranking menu: a mode choice leading to the standard board and the multiple
// board.
#include <cstdint>

#include "engine/Object.h"

namespace eng {
class Button;
}

namespace game {

class MainManager;
class PanelWorldRanking;
class PanelWorldRankingMultiple;
class PanelWorldRankingStandard;

class PanelWorldRankingMenu : public eng::ComponentOf<PanelWorldRankingMenu> {
public:
    static constexpr const char* kTypeName = "PanelWorldRankingMenu";
    static void Describe(eng::Fields<PanelWorldRankingMenu>& f);

    MainManager* mm = nullptr;
    eng::Button* m_BtnBack = nullptr;
    eng::Button* m_BtnStandard = nullptr;
    eng::Button* m_BtnMultiple = nullptr;
    eng::GameObject* m_objPanelMode = nullptr;
    eng::GameObject* m_objPanelStandard = nullptr;
    eng::GameObject* m_objPanelMultiple = nullptr;
    PanelWorldRankingStandard* m_PanelStandard = nullptr;  // fetched by Init
    PanelWorldRankingMultiple* m_PanelMultiple = nullptr;  // fetched by Init
    // The root panel, whose entry sub-panel the back button returns to; set by its Init.
    PanelWorldRanking* m_PanelWorldRanking = nullptr;

    void Init();
    void OnClick(int32_t id);
};

}  // namespace game
