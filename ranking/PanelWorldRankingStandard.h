#pragma once
// The standard board: the records ordered by their standard table cell for the
// shown hole and win count (2 holes, 1 win, the one cell the records carry), ranked
// (equal cells share a rank: 1, 2, 2, 4) and listed, at most 150 rows. Only records
// whose cell is above 0 take part; beyond the last row they are still ranked, so the
// player's own rank is found even when the player's row is not shown.
#include <cstdint>
#include <vector>

#include "engine/Object.h"

namespace eng {
class Button;
class ScrollRect;
class Text;
}  // namespace eng

namespace game {

class MainManager;
class RankingData;
class UserDataManager;

class PanelWorldRankingStandard : public eng::ComponentOf<PanelWorldRankingStandard> {
public:
    static constexpr const char* kTypeName = "PanelWorldRankingStandard";
    static void Describe(eng::Fields<PanelWorldRankingStandard>& f);

    static constexpr int32_t kHoleNum = 2;  // the only hole count the records carry a cell for
    static constexpr int32_t kWinNum = 1;   // the only win count the records carry a cell for
    static constexpr int32_t kMaxRows = 150;
    static constexpr const char* kTitle = "　スタンダード";
    static constexpr const char* kTextNoEntry = "現在このモードに参加者はいません。\n";
    static constexpr const char* kTextNotPlayed = "　プレイしていないモードです。";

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
    eng::Text* m_TextMessage = nullptr;  // in the list area: the no-participant message
    eng::GameObject* m_prefabRankingItem = nullptr;  // row template carrying a RankStandardItem
    eng::ScrollRect* m_RankingScroll = nullptr;
    eng::GameObject* m_RankingContents = nullptr;
    eng::Transform* m_RankingContentsTF = nullptr;
    int32_t m_nOwnRank = -1;  // the player's rank at the last showing; -1 when not ranked

    // Binds the buttons, so that at least the back button leads out of the board.
    void Init();
    void OnClick(int32_t id);
    // Fills the texts and rows from the client's records. The controller's own-rank
    // values belong to the multiple board and are left as they are.
    void ShowRanking();
    void OnTouchHole();
    void OnTouchWin();
    // Records whose standard table cell for the hole and win count is above 0.
    int32_t GetStandardPlayerNum(int32_t nHoleNum, int32_t nWinNum) const;

    // The records in descending order of their cell (equal cells keep their list
    // order). The list itself is not changed.
    static std::vector<const RankingData*> Ordered(const std::vector<RankingData>& records, int32_t nHoleNum,
                                                   int32_t nWinNum);

private:
    const std::vector<RankingData>* Records() const;
    eng::Transform* Contents() const;
    void AddRow(int32_t rank, int32_t cell, const RankingData& record);
};

}  // namespace game
