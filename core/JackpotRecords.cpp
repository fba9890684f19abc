/*
 * Fills and opens three panels from the controller's fields: the result of a jackpot, the ranked
 * history and the counters per kind and colour. What must last between calls, such as
 * m_historyEndsPayout or nJPCounterDebug, is kept in MainManager. After a payout, control goes
 * from ShowJPResult to OnClickJPResultBack, which saves the result and then either ends the payout
 * or opens the history, whose back button ends it. InitJPRankingBoard has to build the history
 * rows before ShowJPRanking can fill them, while the counter rows are built anew at each opening.
 */
#include "core/JackpotRecords.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <numeric>

#include "core/Constants.h"
#include "core/StageSequences.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/components/Image.h"
#include "engine/components/ScrollRect.h"
#include "engine/components/LayoutRebuilder.h"
#include "engine/components/RectTransform.h"
#include "engine/components/ScrollRect.h"
#include "engine/components/Text.h"
#include "overlays/JPRankingItem.h"

namespace game {

using GS = MainManager::GAME_STATE;

namespace {

// Picture returns a reference, so its empty answer has to be an object that outlives the call.
const std::shared_ptr<eng::Sprite> kNoPicture;

void SetText(eng::Text* text, const std::string& value) {
    if (text) text->text = value;
}

void SetPicture(eng::Image* image, const std::shared_ptr<eng::Sprite>& sprite) {
    if (image) image->sprite = sprite;
}

void RebuildLayout(eng::GameObject* contents) {
    if (!contents) return;
    if (auto* rect = contents->GetComponent<eng::RectTransform>()) eng::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

}  // namespace

// An index outside the list gives the empty picture: with three pictures, both -1 and 3 do.
// Otherwise the reference points into the vector itself and holds only while that vector is
// unchanged.
const std::shared_ptr<eng::Sprite>& JackpotRecords::Picture(const std::vector<std::shared_ptr<eng::Sprite>>& pictures,
                                                            int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= pictures.size()) return kNoPicture;
    return pictures[static_cast<size_t>(index)];
}

void JackpotRecords::ClearRows(eng::GameObject* contents) {
    if (!contents) return;
    // Taken out of the list at once, so that the layout never counts a dying row.
    const std::vector<eng::Transform*> rows = contents->transform().children();
    // The loop runs over a copy, because detaching a row changes the parent's own list of
    // children.
    for (eng::Transform* row : rows) {
        row->SetParent(nullptr);
        contents->scene().Destroy(row->gameObject());
    }
}

// Null when the list or the template is missing, and also when the template carries no
// JPRankingItem; in that last case the new row still stays in the list.
JPRankingItem* JackpotRecords::AddRow(eng::GameObject* contents, eng::GameObject* rowTemplate) {
    if (!contents || !rowTemplate) return nullptr;
    eng::GameObject& row = contents->scene().Instantiate(*rowTemplate, contents);
    const eng::Transform& tpl = rowTemplate->transform();
    // Set after the row has its parent, so that it takes the template's placement relative to the
    // list.
    row.transform().SetLocalPosition(tpl.localPosition());
    row.transform().SetLocalRotation(tpl.localRotation());
    row.transform().SetLocalScale(tpl.localScale());
    return row.GetComponent<JPRankingItem>();
}

// ---- history ------------------------------------------------------------------

void JackpotRecords::InitJPRankingBoard() {
    eng::Log::Info("InitJPRankingBoard");
    ClearRows(mm_.m_JPRankingContents);
    // These pointers belong to the rows just cleared, so they are dropped before new ones are
    // added.
    mm_.m_ListJPRankingItem.clear();
    for (int32_t i = 0; i < MainManager::DEF_MAX_SHOW_NUM; ++i)
        if (JPRankingItem* row = AddRow(mm_.m_JPRankingContents, mm_.m_prefabJPRankingItem))
            mm_.m_ListJPRankingItem.push_back(row);
    RebuildLayout(mm_.m_JPRankingContents);
    if (mm_.m_JPRankingScroll) mm_.m_JPRankingScroll->SetVerticalNormalizedPosition(1.0f);
}

// Sorts positions rather than entries, so the saved history stays as it is. Gains of 5, 9 and 5
// give the order 1, 0, 2.
std::vector<int32_t> JackpotRecords::SortedByGet(const UserDataManager::JPRanking& history) {
    std::vector<int32_t> order(history.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        return history[static_cast<size_t>(a)].m_nGet > history[static_cast<size_t>(b)].m_nGet;
    });
    return order;
}

// Without user data no row is filled and the history counts as empty, but the panel still opens.
void JackpotRecords::ShowJPRanking() {
    eng::Log::Info("ShowJPRanking");
    const UserDataManager* saved = mm_.m_UserDataManager;
    bool anyRecorded = false;
    if (saved) {
        for (const JPRankingInfo& entry : saved->m_pListJPRankingData) anyRecorded = anyRecorded || entry.m_nWin > 0;
        mm_.sortList = SortedByGet(saved->m_pListJPRankingData);
        // Stops at the shorter of the two lists; InitJPRankingBoard can have made fewer rows than
        // there are entries.
        for (size_t i = 0; i < mm_.sortList.size() && i < mm_.m_ListJPRankingItem.size(); ++i) {
            JPRankingItem* row = mm_.m_ListJPRankingItem[i];
            if (!row) continue;
            const JPRankingInfo& entry = saved->m_pListJPRankingData[static_cast<size_t>(mm_.sortList[i])];
            SetText(row->m_textRank, std::to_string(i + 1));
            SetText(row->m_textWin, std::to_string(entry.m_nWin));
            SetText(row->m_textGet, std::to_string(entry.m_nGet));
            const bool empty = entry.m_nWin <= 0;
            SetPicture(row->m_spriteWinType, empty ? mm_.m_spriteDmy : Picture(mm_.m_spriteWinType, entry.m_nWinType));
            SetPicture(row->m_spriteBallType, empty ? mm_.m_spriteDmy : Picture(mm_.m_spriteBallType, entry.m_nBallType));
        }
    }
    // Ten rows of zeros would read as ten jackpots of nothing.
    StageSequences::Show(mm_.m_objJPRankingEmpty, !anyRecorded);
    // The list gives way to the empty notice only if there is such a notice; otherwise the panel
    // would have nothing in it.
    if (mm_.m_JPRankingScroll) StageSequences::Show(&mm_.m_JPRankingScroll->gameObject(), anyRecorded || !mm_.m_objJPRankingEmpty);
    StageSequences::Show(mm_.m_objPanelJPRanking, true);
}

void JackpotRecords::OnClickJPRankingBack() {
    StageSequences::Show(mm_.m_objPanelJPRanking, false);
    // The history shown after a jackpot result ends that payout; opened from the
    // high-score button it only closes, and the game goes on in whatever state it is.
    if (!mm_.m_historyEndsPayout) return;
    mm_.m_historyEndsPayout = false;
    EndPayout();
}

// Does nothing in another state, so a late click cannot break off what the game has moved on to.
void JackpotRecords::EndPayout() {
    if (mm_.m_nGameState == GS::JP_WIN_RESULT) mm_.SetGameState(GS::Nomal);
}

// ---- result -------------------------------------------------------------------

void JackpotRecords::ShowJPResult() {
    StageSequences::Show(mm_.m_objPanelJPResult, true);
    SetText(mm_.m_textJPResultWin, std::to_string(mm_.g_nJPCWin));
    SetText(mm_.m_textJPResultGet, std::to_string(mm_.JPWinGet));
    SetPicture(mm_.m_spriteJPResultWinType, Picture(mm_.m_spriteWinType, mm_.JPWinType));
    SetPicture(mm_.m_spriteJPResultBallType, Picture(mm_.m_spriteBallType, mm_.WinBallType));
}

void JackpotRecords::OnClickJPResultBack() {
    StageSequences::Show(mm_.m_objPanelJPResult, false);
    // The history keeps 32-bit counts; a larger gain is recorded as the largest one.
    const auto gained = static_cast<int32_t>(std::clamp<int64_t>(mm_.JPWinGet, 0, std::numeric_limits<int32_t>::max()));
    // Without user data the save is skipped and counts as not entered, which ends the payout
    // without the history.
    const bool entered =
        mm_.m_UserDataManager && mm_.m_UserDataManager->SaveJPRanking(mm_.JPWinType, mm_.WinBallType, mm_.g_nJPCWin, gained);
    if (!entered) {
        EndPayout();
        return;
    }
    // Set before the history opens, since its back button reads this to decide whether the payout
    // ends there.
    mm_.m_historyEndsPayout = mm_.m_nGameState == GS::JP_WIN_RESULT;
    ShowJPRanking();
}

// ---- statistics -----------------------------------------------------------------

std::string JackpotRecords::CounterText(int64_t count, int64_t sum) {
    // Counts of 1 in 8 give a rate of 0.125 and the text "1/8(12.50%)".
    const float rate = sum > 0 ? static_cast<float>(count) / static_cast<float>(sum) : 0.0f;
    char buf[96];
    std::snprintf(buf, sizeof buf, "%lld/%lld(%.2f%%)", static_cast<long long>(count), static_cast<long long>(sum),
                  static_cast<double>(rate * 100.0f));
    return buf;
}

// The sixth tap opens the panel. Only its back button sets the count to 0 again, so a further tap
// before that rebuilds the panel.
void JackpotRecords::OnClickJPCounterUP() {
    mm_.nJPCounterDebug += 1;
    if (mm_.nJPCounterDebug >= kStatisticsTaps) ShowJPCCounter();
}

void JackpotRecords::OnClickJPCounterBack() {
    StageSequences::Show(mm_.m_objPanelJPCounter, false);
    mm_.nJPCounterDebug = 0;
}

void JackpotRecords::ShowJPCCounter() {
    const UserDataManager* saved = mm_.m_UserDataManager;
    if (!saved) return;
    const auto& counts = saved->m_nPlayJPCnt;
    // Summed in 64 bits, since 32-bit counters can add up to more than one of them holds. It is
    // indexed by kind, so the saved table may have no more kinds than WinType::Count.
    std::array<int64_t, Constants::Value::WinType::Count> total{};
    int64_t sum = 0;
    for (size_t k = 0; k < counts.size(); ++k) {
        for (const int32_t c : counts[k]) total[k] += c;
        sum += total[k];
    }
    eng::Log::Info("ShowJPCCounter " + std::to_string(sum));
    ClearRows(mm_.m_JPCounterContents);
    auto addRow = [&](size_t k, const std::shared_ptr<eng::Sprite>& ballPicture, int64_t count) {
        JPRankingItem* row = AddRow(mm_.m_JPCounterContents, mm_.m_prefabJPCounterItem);
        if (!row) return;
        SetPicture(row->m_spriteWinType, Picture(mm_.m_spriteWinType, static_cast<int32_t>(k)));
        SetPicture(row->m_spriteBallType, ballPicture);
        SetText(row->m_textWin, CounterText(count, sum));
    };
    // The row texts need the finished sum. Totals per kind come first, then each kind by colour,
    // and all are shares of the same overall sum, not of their kind.
    for (size_t k = 0; k < counts.size(); ++k) addRow(k, mm_.m_spriteAll, total[k]);
    for (size_t k = 0; k < counts.size(); ++k)
        for (size_t c = 0; c < counts[k].size(); ++c)
            addRow(k, Picture(mm_.m_spriteBallType, static_cast<int32_t>(c)), counts[k][c]);
    // Laid out once shown (a hidden row has no size), then opened at its first row,
    // wherever the player left the list scrolled.
    StageSequences::Show(mm_.m_objPanelJPCounter, true);
    RebuildLayout(mm_.m_JPCounterContents);
    // Climbs from the contents to the nearest scroll view above and leaves any outer one alone.
    if (mm_.m_JPCounterContents)
        for (eng::Transform* t = mm_.m_JPCounterContents->transform().parent(); t; t = t->parent())
            if (auto* scroll = t->gameObject().GetComponent<eng::ScrollRect>()) {
                scroll->SetVerticalNormalizedPosition(1.0f);
                break;
            }
}

}  // namespace game
