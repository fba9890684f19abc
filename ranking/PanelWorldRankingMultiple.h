#pragma once
// The multiple board: the fetched ranking records ordered by score, round count or
// collection count, ranked (equal keys share a rank: 1, 2, 2, 4) and listed, at
// most 150 rows; records beyond the last row are still ranked, so the player's own
// rank is found even when the player's row is not shown.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace eng {
class Button;
class ScrollRect;
class Text;
}  // namespace eng

namespace game {

class MainManager;
class QuickRanking;
class RankingData;
class UserDataManager;

class PanelWorldRankingMultiple : public eng::ComponentOf<PanelWorldRankingMultiple> {
public:
    static constexpr const char* kTypeName = "PanelWorldRankingMultiple";
    static void Describe(eng::Fields<PanelWorldRankingMultiple>& f);

    static constexpr int32_t DEF_MODE_SCORE = 0;
    static constexpr int32_t DEF_MODE_ROUND = 1;
    static constexpr int32_t DEF_MODE_COLLECTION = 2;
    static constexpr int32_t kMaxRows = 150;
    static constexpr const char* kContentPath = "Ranking/Table/Viewport/Content";
    static constexpr const char* kTextNoEntry = "現在このモードに参加者はいません。\n";
    static constexpr const char* kTextNotPlayed = "　プレイしていないモードです。";

    MainManager* mm = nullptr;                  // handed over by the menu
    eng::GameObject* m_objPanelMode = nullptr;  // handed over by the menu
    UserDataManager* ud = nullptr;              // taken from the controller; not read
    eng::Button* m_BtnScore = nullptr;
    eng::Button* m_BtnRound = nullptr;
    eng::Button* m_BtnCollection = nullptr;
    eng::Button* m_BtnBack = nullptr;
    eng::Button* m_BtnTweet = nullptr;
    eng::Text* m_TextPlayerTotal = nullptr;
    eng::Text* m_TextOwnRank = nullptr;
    eng::Text* m_TextMode = nullptr;
    eng::Text* m_TextMessage = nullptr;  // in the list area: the no-participant message
    eng::GameObject* m_prefabRankingItem = nullptr;  // row template carrying a RankMultipleItem
    eng::ScrollRect* m_RankingScroll = nullptr;
    eng::GameObject* m_RankingContents = nullptr;
    eng::Transform* m_RankingContentsTF = nullptr;  // looked up by Init
    int32_t m_nMode = DEF_MODE_SCORE;

    void Init();
    void OnClick(int32_t id);
    void ShowRanking();
    int32_t GetMultiplePlayerNum() const;
    void OnTouchScore();
    void OnTouchRound();
    void OnTouchCollection();
    void OnTouchTweet();
    void OnTouchWorldRankingBack();

    // The records in the order of a mode (each key descending; equal keys keep their
    // list order). The list itself is not changed.
    static std::vector<const RankingData*> Ordered(const std::vector<RankingData>& records, int32_t mode);
    static const char* ModeTitle(int32_t mode);
    // "{0:0.0}": one decimal, halves rounded away from zero.
    static std::string OneDecimal(float value);

private:
    const QuickRanking* Client() const;
    const std::vector<RankingData>* Records() const;
    bool IsOwn(const RankingData& record) const;
    eng::Transform* Contents() const;
    void AddRow(int32_t rank, const RankingData& record);
};

}  // namespace game
