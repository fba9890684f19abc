/*
 * Lists the records by a single table cell and works out the player's rank on the way. The menu
 * hands over the controller and the mode panel, calls Init once to bind the buttons, and calls
 * ShowRanking at each opening. ShowRanking sorts pointers to the client's records, walks them
 * until the first cell that is not positive, and fills rows up to the limit. The rank found is
 * kept in m_nOwnRank, apart from the controller's own values.
 */
#include "ranking/PanelWorldRankingStandard.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "core/CommonFunction.h"
#include "core/Constants.h"
#include "core/MainManager.h"
#include "engine/Log.h"
#include "engine/components/Button.h"
#include "engine/components/ScrollRect.h"
#include "engine/components/Text.h"
#include "presentation/SoundManager.h"
#include "ranking/PanelButtons.h"
#include "ranking/QuickRanking.h"
#include "ranking/RankStandardItem.h"
#include "ranking/RankingRows.h"

namespace game {

void PanelWorldRankingStandard::Describe(eng::Fields<PanelWorldRankingStandard>& f) {
    // m_RankingContentsTF is listed here because Init does not look it up; Contents falls back on
    // m_RankingContents when it is null.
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
     ("m_TextMessage", &PanelWorldRankingStandard::m_TextMessage)
     ("m_prefabRankingItem", &PanelWorldRankingStandard::m_prefabRankingItem)
     ("m_RankingScroll", &PanelWorldRankingStandard::m_RankingScroll)
     ("m_RankingContents", &PanelWorldRankingStandard::m_RankingContents)
     ("m_RankingContentsTF", &PanelWorldRankingStandard::m_RankingContentsTF);
}

void PanelWorldRankingStandard::Init() {
    // The callback holds a bare this, so the panel must outlive the bindings.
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
        // The mode panel comes from the menu; without it the board would close with no choice
        // shown in its place.
        if (m_objPanelMode) m_objPanelMode->SetActive(true);
        gameObject().SetActive(false);
    }
    // Reached from every branch, so the click sound does not depend on which button was pressed.
    if (mm && mm->m_SoundManager) mm->m_SoundManager->playSE(Constants::Sound::SE::GET_NOMAL);
}

void PanelWorldRankingStandard::OnTouchHole() { eng::Log::Info("PanelWorldRankingStandard OnTouchHole"); }
void PanelWorldRankingStandard::OnTouchWin() { eng::Log::Info("PanelWorldRankingStandard OnTouchWin"); }

const std::vector<RankingData>* PanelWorldRankingStandard::Records() const {
    const QuickRanking* client = mm && mm->m_QuickRanking ? mm->m_QuickRanking : QuickRanking::Instance;
    // Points at the client's own list rather than a copy, so it shows whatever was fetched last;
    // null means there is no client.
    return client ? &client->rankingDataList : nullptr;
}

eng::Transform* PanelWorldRankingStandard::Contents() const {
    if (m_RankingContentsTF) return m_RankingContentsTF;
    return m_RankingContents ? &m_RankingContents->transform() : nullptr;
}

int32_t PanelWorldRankingStandard::GetStandardPlayerNum(int32_t nHoleNum, int32_t nWinNum) const {
    const std::vector<RankingData>* records = Records();
    if (!records) return 0;
    // Uses the same test as the loop in ShowRanking, so a count of 0 goes with an empty list and
    // the no-participant message.
    return static_cast<int32_t>(std::count_if(records->begin(), records->end(), [=](const RankingData& r) {
        return r.StandardCell(nHoleNum, nWinNum) > 0;
    }));
}

std::vector<const RankingData*> PanelWorldRankingStandard::Ordered(const std::vector<RankingData>& records,
                                                                   int32_t nHoleNum, int32_t nWinNum) {
    // Pointers spare copying the records, but they hold only while the list passed in is alive and
    // not resized.
    std::vector<const RankingData*> order;
    order.reserve(records.size());
    for (const RankingData& r : records) order.push_back(&r);
    std::stable_sort(order.begin(), order.end(), [=](const RankingData* a, const RankingData* b) {
        // Strictly greater, as the sort requires: with ">=" two equal cells would each go before
        // the other, which is undefined behaviour.
        return a->StandardCell(nHoleNum, nWinNum) > b->StandardCell(nHoleNum, nWinNum);
    });
    return order;
}

void PanelWorldRankingStandard::AddRow(int32_t rank, int32_t cell, const RankingData& record) {
    eng::GameObject* row = RankingRows::Make(m_prefabRankingItem, Contents());
    RankStandardItem* item = row ? row->GetComponent<RankStandardItem>() : nullptr;
    // A missing row or component ends the row quietly. ShowRanking counts it towards the limit all
    // the same.
    if (!item) return;
    RankingRows::SetText(item->m_textRank, std::to_string(rank) + "位");
    RankingRows::SetText(item->m_textRound, std::to_string(cell) + "R");
    // The records carry no rate for the standard table, so the column stays empty.
    RankingRows::SetText(item->m_textProb, "");
    RankingRows::SetPlainText(item->m_textName, record.name);
}

void PanelWorldRankingStandard::ShowRanking() {
    // Must outlive the call, because the order below consists of pointers into whichever list is
    // chosen.
    static const std::vector<RankingData> kNone;
    // The client itself is needed here, not just its records, since it also decides which record
    // is the player's.
    const QuickRanking* client = mm && mm->m_QuickRanking ? mm->m_QuickRanking : QuickRanking::Instance;
    const std::vector<RankingData>* records = client ? &client->rankingDataList : nullptr;
    const std::vector<const RankingData*> order = Ordered(records ? *records : kNone, kHoleNum, kWinNum);
    RankingRows::SetText(m_TextMode, kTitle);
    RankingRows::SetText(m_TextHoleNum, std::to_string(kHoleNum));
    RankingRows::SetText(m_TextWinNum, std::to_string(kWinNum));

    const int32_t players = GetStandardPlayerNum(kHoleNum, kWinNum);
    RankingRows::SetText(m_TextPlayerTotal, "　参加人数：" + std::to_string(players) + "人");
    RankingRows::Clear(Contents());

    // Reset at each showing, so a rank from earlier data does not remain once the player's record
    // is gone.
    m_nOwnRank = -1;
    int32_t rank = 0;
    // Records seen since the last new rank, the current one included. With cells 8, 5, 5, 3 the
    // ranks opened are 1 and 2; the second 5 leaves pending at 1, so 3 makes it 2 and opens rank
    // 4.
    int32_t pending = 0;
    int32_t rows = 0;
    int32_t lastCell = INT32_MAX;
    for (const RankingData* record : order) {
        const int32_t cell = record->StandardCell(kHoleNum, kWinNum);
        // The order is descending, so no later record takes part either.
        if (cell <= 0) break;
        ++pending;
        // The test for rank 0 lets the first record open rank 1 even if its cell equals INT32_MAX,
        // which is not below the starting lastCell.
        if (rank == 0 || cell < lastCell) {
            rank += pending;
            pending = 0;
            lastCell = cell;
        }
        if (client && mm && client->IsOwnRecord(*record, mm->m_nMobileID)) m_nOwnRank = rank;
        // Only the making of rows stops at the limit; the loop runs on so that a player further
        // down still gets a rank.
        if (rows < kMaxRows) {
            AddRow(rank, cell, *record);
            ++rows;
        }
    }
    RankingRows::SetText(m_TextMessage, players < 1 ? kTextNoEntry : "");
    RankingRows::SetText(m_TextOwnRank, m_nOwnRank >= 1
                                            ? "　あなたの順位：" + CommonFunction::Zenkaku(m_nOwnRank, 0) + "位"
                                            : std::string(kTextNotPlayed));
    // Comes last, once the rows and texts are in place.
    RankingRows::Relayout(Contents(), m_RankingScroll);
}

}  // namespace game
