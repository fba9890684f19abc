/*
 * Ranks the fetched records by one of three keys and rebuilds the whole list whenever the board is
 * opened or its mode is changed. Each mode button stores m_nMode and calls ShowRanking, which
 * sorts pointers to the records, walks them once to give out ranks, and makes rows for the leading
 * ones. The same pass finds the player's own rank. That rank and the number of participants are
 * also written to the controller, so they reflect the mode shown last.
 */
#include "ranking/PanelWorldRankingMultiple.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/CommonFunction.h"
#include "core/Constants.h"
#include "core/MainManager.h"
#include "core/ShareText.h"
#include "data/UserDataManager.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/components/Button.h"
#include "engine/components/ScrollRect.h"
#include "engine/components/Text.h"
#include "presentation/SoundManager.h"
#include "ranking/PanelButtons.h"
#include "ranking/QuickRanking.h"
#include "ranking/RankMultipleItem.h"
#include "ranking/RankingRows.h"
#include "services/WebBrowser.h"

namespace game {

namespace {

// Descending order of one mode's keys; true when `a` goes before `b`.
bool Before(int32_t mode, const RankingData& a, const RankingData& b) {
    // The mode's own key decides first; digit and then base break ties in every mode. Digit
    // outweighs base: in score mode, base 1.5 at digit 3 goes before base 900 at digit 2.
    if (mode == PanelWorldRankingMultiple::DEF_MODE_ROUND && a.doubleupRoundNum != b.doubleupRoundNum)
        return a.doubleupRoundNum > b.doubleupRoundNum;
    if (mode == PanelWorldRankingMultiple::DEF_MODE_COLLECTION && a.doubleupCollectionNum != b.doubleupCollectionNum)
        return a.doubleupCollectionNum > b.doubleupCollectionNum;
    if (a.doubleupDigit != b.doubleupDigit) return a.doubleupDigit > b.doubleupDigit;
    return a.doubleupBase > b.doubleupBase;
}

// The keys a record is ranked by, as last seen: the first record opens rank 1, and
// a later one a new rank when its mode key is strictly lower than those of the
// record that opened the rank before. No stored value can stay below a sentinel.
struct RankKeys {
    // False until the first Take, so the zeros below are not compared with any record.
    bool any = false;
    int32_t digit = 0;
    float base = 0.0f;
    int32_t round = 0;
    int32_t collection = 0;

    // Looks at the mode key alone, not at the tie-breakers used for sorting: in round mode two
    // records with 12 rounds share a rank even when their scores differ. A plain "lower than" is
    // enough because the records arrive in descending order.
    bool OpensRank(int32_t mode, const RankingData& r) const {
        if (!any) return true;
        switch (mode) {
            case PanelWorldRankingMultiple::DEF_MODE_ROUND: return r.doubleupRoundNum < round;
            case PanelWorldRankingMultiple::DEF_MODE_COLLECTION: return r.doubleupCollectionNum < collection;
            default: return r.doubleupDigit < digit || (r.doubleupDigit == digit && r.doubleupBase < base);
        }
    }
    void Take(const RankingData& r) {
        any = true;
        digit = r.doubleupDigit;
        base = r.doubleupBase;
        round = r.doubleupRoundNum;
        collection = r.doubleupCollectionNum;
    }
};

}  // namespace

void PanelWorldRankingMultiple::Describe(eng::Fields<PanelWorldRankingMultiple>& f) {
    // ud and m_RankingContentsTF are not listed, since Init sets them at run time.
    f("mm", &PanelWorldRankingMultiple::mm)
     ("m_objPanelMode", &PanelWorldRankingMultiple::m_objPanelMode)
     ("m_BtnScore", &PanelWorldRankingMultiple::m_BtnScore)
     ("m_BtnRound", &PanelWorldRankingMultiple::m_BtnRound)
     ("m_BtnCollection", &PanelWorldRankingMultiple::m_BtnCollection)
     ("m_BtnBack", &PanelWorldRankingMultiple::m_BtnBack)
     ("m_BtnTweet", &PanelWorldRankingMultiple::m_BtnTweet)
     ("m_TextPlayerTotal", &PanelWorldRankingMultiple::m_TextPlayerTotal)
     ("m_TextOwnRank", &PanelWorldRankingMultiple::m_TextOwnRank)
     ("m_TextMode", &PanelWorldRankingMultiple::m_TextMode)
     ("m_TextMessage", &PanelWorldRankingMultiple::m_TextMessage)
     ("m_prefabRankingItem", &PanelWorldRankingMultiple::m_prefabRankingItem)
     ("m_RankingScroll", &PanelWorldRankingMultiple::m_RankingScroll)
     ("m_RankingContents", &PanelWorldRankingMultiple::m_RankingContents)
     ("m_nMode", &PanelWorldRankingMultiple::m_nMode);
}

const char* PanelWorldRankingMultiple::ModeTitle(int32_t mode) {
    switch (mode) {
        case DEF_MODE_ROUND: return "　マルチプル　ラウンド";
        case DEF_MODE_COLLECTION: return "　マルチプル　コレクション";
        default: return "　マルチプル　スコア";
    }
}

std::string PanelWorldRankingMultiple::OneDecimal(float value) {
    // Rounds before printing because "%.1f" alone may send an exact half to the even digit: 2.25
    // becomes 22.5, then 23, and prints as "2.3".
    const double tenths = std::round(static_cast<double>(value) * 10.0);
    // Room for the largest float, which has 39 digits before the point, plus sign, point and
    // decimal.
    char text[64];
    // A small negative such as -0.04 rounds to minus zero, which would print as "-0.0"; the
    // comparison swaps in a plain zero.
    std::snprintf(text, sizeof text, "%.1f", tenths / 10.0 == 0.0 ? 0.0 : tenths / 10.0);
    return text;
}

std::vector<const RankingData*> PanelWorldRankingMultiple::Ordered(const std::vector<RankingData>& records,
                                                                   int32_t mode) {
    // These pointers lead into the caller's list, so the result is usable only while that list is
    // alive and not resized.
    std::vector<const RankingData*> order;
    order.reserve(records.size());
    for (const RankingData& r : records) order.push_back(&r);
    std::stable_sort(order.begin(), order.end(),
                     [mode](const RankingData* a, const RankingData* b) { return Before(mode, *a, *b); });
    return order;
}

// The controller's client takes precedence, with the shared instance as fallback. Either may be
// missing, so callers must expect null.
const QuickRanking* PanelWorldRankingMultiple::Client() const {
    return mm && mm->m_QuickRanking ? mm->m_QuickRanking : QuickRanking::Instance;
}

const std::vector<RankingData>* PanelWorldRankingMultiple::Records() const {
    const QuickRanking* client = Client();
    return client ? &client->rankingDataList : nullptr;
}

bool PanelWorldRankingMultiple::IsOwn(const RankingData& record) const {
    const QuickRanking* client = Client();
    // Without a controller there is no id to compare, so no record counts as the player's own.
    return client && mm && client->IsOwnRecord(record, mm->m_nMobileID);
}

eng::Transform* PanelWorldRankingMultiple::Contents() const {
    // The transform found by path wins; the assigned object serves when the lookup gave nothing.
    if (m_RankingContentsTF) return m_RankingContentsTF;
    return m_RankingContents ? &m_RankingContents->transform() : nullptr;
}

// Run by the menu at each opening. m_nMode is not reset, so the board reopens in the mode it was
// left in.
void PanelWorldRankingMultiple::Init() {
    m_RankingContentsTF = transform().Find(kContentPath);
    const auto onClick = [this](int32_t id) { OnClick(id); };
    for (eng::Button* button : {m_BtnScore, m_BtnRound, m_BtnCollection, m_BtnBack, m_BtnTweet})
        PanelButtons::Bind(button, onClick);
    if (mm) ud = mm->m_UserDataManager;
    ShowRanking();
}

void PanelWorldRankingMultiple::OnClick(int32_t id) {
    if (id == PanelButtons::Id(m_BtnScore)) {
        OnTouchScore();
    } else if (id == PanelButtons::Id(m_BtnRound)) {
        OnTouchRound();
    } else if (id == PanelButtons::Id(m_BtnCollection)) {
        OnTouchCollection();
    } else if (id == PanelButtons::Id(m_BtnTweet)) {
        OnTouchTweet();
    } else if (id == PanelButtons::Id(m_BtnBack)) {
        if (m_objPanelMode) m_objPanelMode->SetActive(true);
        gameObject().SetActive(false);
    }
    if (mm && mm->m_SoundManager) mm->m_SoundManager->playSE(Constants::Sound::SE::GET_NOMAL);
}

void PanelWorldRankingMultiple::OnTouchScore() {
    m_nMode = DEF_MODE_SCORE;
    ShowRanking();
}

void PanelWorldRankingMultiple::OnTouchRound() {
    m_nMode = DEF_MODE_ROUND;
    ShowRanking();
}

void PanelWorldRankingMultiple::OnTouchCollection() {
    m_nMode = DEF_MODE_COLLECTION;
    ShowRanking();
}

void PanelWorldRankingMultiple::OnTouchTweet() {
    eng::Log::Info("OnTouchTweet");
    WebBrowser::OpenURL(ShareText::ShareLink(ShareText::Plain()));
}

void PanelWorldRankingMultiple::OnTouchWorldRankingBack() {
    if (mm && mm->m_objPanelWorldRanking) mm->m_objPanelWorldRanking->SetActive(false);
}

int32_t PanelWorldRankingMultiple::GetMultiplePlayerNum() const {
    const std::vector<RankingData>* records = Records();
    if (!records) return 0;
    // Tests the base alone, so the number is the same in all three modes.
    return static_cast<int32_t>(
        std::count_if(records->begin(), records->end(), [](const RankingData& r) { return r.doubleupBase > 0.0f; }));
}

void PanelWorldRankingMultiple::AddRow(int32_t rank, const RankingData& record) {
    eng::GameObject* row = RankingRows::Make(m_prefabRankingItem, Contents());
    if (!row) return;
    RankMultipleItem* item = row->GetComponent<RankMultipleItem>();
    if (!item) return;
    RankingRows::SetText(item->m_textRank, std::to_string(rank) + "位");
    RankingRows::SetText(item->m_textScore, OneDecimal(record.doubleupBase) + UserDataManager::GetDigit(record.doubleupDigit));
    RankingRows::SetText(item->m_textRound, std::to_string(record.doubleupRoundNum) + "R");
    RankingRows::SetText(item->m_textCollection, std::to_string(record.doubleupCollectionNum));
    RankingRows::SetPlainText(item->m_textName, record.name);
}

void PanelWorldRankingMultiple::ShowRanking() {
    if (mm) {
        // Here -1 stands for "not ranked"; a real rank starts at 1.
        mm->m_nPlayerRank = -1;
        mm->m_nPlayerNum = 0;
    }
    // Static because Ordered returns pointers into the list it is given. A temporary in its place
    // would also turn the conditional below into a copy of the records, leaving those pointers
    // dangling.
    static const std::vector<RankingData> kNone;
    const std::vector<RankingData>* records = Records();
    const std::vector<const RankingData*> order = Ordered(records ? *records : kNone, m_nMode);
    RankingRows::SetText(m_TextMode, ModeTitle(m_nMode));

    const int32_t players = GetMultiplePlayerNum();
    if (mm) mm->m_nPlayerNum = players;
    RankingRows::SetText(m_TextPlayerTotal, "　参加人数：" + std::to_string(players) + "人");
    // The rows of the previous showing have to go first, or a change of mode would append to them.
    RankingRows::Clear(Contents());

    int32_t playerRank = -1;
    if (players >= 1) {
        int32_t rank = 0;
        // Counts the records met since a rank was last opened, including the current one, so that
        // ties push the next rank down. For scores 9, 7, 7, 5: 9 opens rank 1, the first 7 rank 2,
        // the second 7 leaves pending at 1, and 5 raises it to 2 and opens rank 4.
        int32_t pending = 0;
        int32_t rows = 0;
        RankKeys last;
        for (const RankingData* record : order) {
            // Skipped before pending is raised, so a record without a round takes up no rank.
            if (record->doubleupRoundNum < 1) continue;
            ++pending;
            if (last.OpensRank(m_nMode, *record)) {
                rank += pending;
                pending = 0;
                last.Take(*record);
            }
            // Outside the row limit on purpose of the loop going on past it; were several records
            // to match, the last one's rank would stand.
            if (IsOwn(*record)) playerRank = rank;
            // last is the record that opened the current rank, so its base decides for everyone
            // sharing that rank.
            if (rows < kMaxRows && last.base > 0.0f) {
                AddRow(rank, *record);
                ++rows;
            }
        }
    }
    if (mm) mm->m_nPlayerRank = playerRank;
    // The empty string removes a message left by an earlier showing.
    RankingRows::SetText(m_TextMessage, players < 1 ? kTextNoEntry : "");

    // A player whose record is not among those ranked has no rank to tell.
    const bool ranked = mm && mm->m_nDURoundUpNum != 0 && playerRank >= 1;
    RankingRows::SetText(m_TextOwnRank, ranked ? "　あなたの順位：" + CommonFunction::Zenkaku(playerRank, 0) + "位" : kTextNotPlayed);

    RankingRows::Relayout(Contents(), m_RankingScroll);
}

}  // namespace game
