#include "ranking/PanelWorldRankingStandard.h"

#include <algorithm>

#include "core/Constants.h"
#include "core/MainManager.h"
#include "engine/Log.h"
#include "engine/components/Button.h"
#include "engine/components/ScrollRect.h"
#include "engine/components/Text.h"
#include "presentation/SoundManager.h"
#include "ranking/PanelButtons.h"
#include "ranking/QuickRanking.h"

namespace game {

void PanelWorldRankingStandard::Describe(eng::Fields<PanelWorldRankingStandard>& f) {
    f("mm", &PanelWorldRankingStandard::mm)
     ("m_objPanelMode", &PanelWorldRankingStandard::m_objPanelMode)
     ("m_BtnHoleNum", &PanelWorldRankingStandard::m_BtnHoleNum)
     ("m_BtnWinNum", &PanelWorldRankingStandard::m_BtnWinNum)
     ("m_BtnBack", &PanelWorldRankingStandard::m_BtnBack)
     ("m_BtnTweet", &PanelWorldRankingStandard::m_BtnTweet)
     ("m_TextPlayerTotal", &PanelWorldRankingStandard::m_TextPlayerTotal)
     ("m_TextOwnRank", &PanelWorldRankingStandard::m_TextOwnRank)
     ("m_TextMode", &PanelWorldRankingStandard::m_TextMode)
     ("m_TextHoleNum", &PanelWorldRankingStandard::m_TextHoleNum)
     ("m_TextWinNum", &PanelWorldRankingStandard::m_TextWinNum)
     ("m_prefabRankingItem", &PanelWorldRankingStandard::m_prefabRankingItem)
     ("m_RankingScroll", &PanelWorldRankingStandard::m_RankingScroll)
     ("m_RankingContents", &PanelWorldRankingStandard::m_RankingContents)
     ("m_RankingContentsTF", &PanelWorldRankingStandard::m_RankingContentsTF);
}

void PanelWorldRankingStandard::Init() {
    const auto onClick = [this](int32_t id) { OnClick(id); };
    for (eng::Button* button : {m_BtnHoleNum, m_BtnWinNum, m_BtnTweet, m_BtnBack}) PanelButtons::Bind(button, onClick);
}

void PanelWorldRankingStandard::OnClick(int32_t id) {
    if (id == PanelButtons::Id(m_BtnHoleNum)) {
        OnTouchHole();
    } else if (id == PanelButtons::Id(m_BtnWinNum)) {
        OnTouchWin();
    } else if (id == PanelButtons::Id(m_BtnTweet)) {
        // no share from this board
    } else if (id == PanelButtons::Id(m_BtnBack)) {
        if (m_objPanelMode) m_objPanelMode->SetActive(true);
        gameObject().SetActive(false);
    }
    if (mm && mm->m_SoundManager) mm->m_SoundManager->playSE(Constants::Sound::SE::GET_NOMAL);
}

void PanelWorldRankingStandard::ShowRanking() { eng::Log::Info("PanelWorldRankingStandard ShowRanking"); }
void PanelWorldRankingStandard::OnTouchHole() { eng::Log::Info("PanelWorldRankingStandard OnTouchHole"); }
void PanelWorldRankingStandard::OnTouchWin() { eng::Log::Info("PanelWorldRankingStandard OnTouchWin"); }

int32_t PanelWorldRankingStandard::GetStandardPlayerNum(int32_t nHoleNum, int32_t nWinNum) const {
    const QuickRanking* client = mm && mm->m_QuickRanking ? mm->m_QuickRanking : QuickRanking::Instance;
    if (!client) return 0;
    return static_cast<int32_t>(std::count_if(client->rankingDataList.begin(), client->rankingDataList.end(),
                                              [=](const RankingData& r) { return r.StandardCell(nHoleNum, nWinNum) > 0; }));
}

}  // namespace game
