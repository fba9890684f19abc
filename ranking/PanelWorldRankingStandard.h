#pragma once
// The standard board. It lists nothing yet: its operations only write debug lines,
// and its participant count reads the one standard table cell the records carry.
#include <cstdint>

#include "engine/Object.h"

namespace eng {
class Button;
class ScrollRect;
class Text;
}  // namespace eng

namespace game {

class MainManager;
class UserDataManager;

class PanelWorldRankingStandard : public eng::ComponentOf<PanelWorldRankingStandard> {
public:
    static constexpr const char* kTypeName = "PanelWorldRankingStandard";
    static void Describe(eng::Fields<PanelWorldRankingStandard>& f);

    MainManager* mm = nullptr;                  // handed over by the menu
    UserDataManager* ud = nullptr;
    eng::GameObject* m_objPanelMode = nullptr;  // handed over by the menu
    eng::Button* m_BtnHoleNum = nullptr;
    eng::Button* m_BtnWinNum = nullptr;
    eng::Button* m_BtnBack = nullptr;
    eng::Button* m_BtnTweet = nullptr;
    eng::Text* m_TextPlayerTotal = nullptr;
    eng::Text* m_TextOwnRank = nullptr;
    eng::Text* m_TextMode = nullptr;
    eng::Text* m_TextHoleNum = nullptr;
    eng::Text* m_TextWinNum = nullptr;
    eng::GameObject* m_prefabRankingItem = nullptr;  // row template carrying a RankStandardItem
    eng::ScrollRect* m_RankingScroll = nullptr;
    eng::GameObject* m_RankingContents = nullptr;
    eng::Transform* m_RankingContentsTF = nullptr;

    // Binds the buttons, so that at least the back button leads out of the board.
    void Init();
    void OnClick(int32_t id);
    void ShowRanking();
    void OnTouchHole();
    void OnTouchWin();
    // Records whose standard table cell for the hole and win count is above 0.
    int32_t GetStandardPlayerNum(int32_t nHoleNum, int32_t nWinNum) const;
};

}  // namespace game
