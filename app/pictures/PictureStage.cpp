#include "app/pictures/PictureStage.h"

#include <algorithm>
#include <iterator>
#include <span>

#include "core/MainManager.h"
#include "data/DailyBonusManager.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/components/Text.h"
#include "menus/PanelBallPusher.h"
#include "menus/PanelFairPlay.h"
#include "playfield/Ball.h"
#include "ranking/PanelButtons.h"
#include "ranking/PanelWorldRanking.h"
#include "ranking/PanelWorldRankingMenu.h"

namespace demo {

namespace {

using GS = game::MainManager::GAME_STATE;
using BallType = game::Ball::TYPE;

// Frames to let the camera glide and the labels come in once the moment is
// reached.
constexpr int kSettleFrames = 150;
// Normal play: long enough for the first pending balls to land on the field.
constexpr int kPlaySettleFrames = 300;
// A chance is over in a few seconds: long enough for the camera to come close
// to the wheel, short enough that the ball is still on it when the picture is
// drawn.
constexpr int kChanceSettleFrames = 45;
// A payout: long enough for the first paid balls to pour onto the field.
constexpr int kPayoutSettleFrames = 240;
// The splash payout: its lamp at full strength and the first released balls on the field.
constexpr int kSplashSettleFrames = 300;

bool Shown(const eng::GameObject* o) { return o && o->activeInHierarchy(); }

}  // namespace

// One picture: what to do once normal play runs, when the moment has come, how
// long to let it settle, and which of the start's own panels stay.
struct PictureStage::Moment {
    enum class Keep { None, Bonus, News };
    std::string_view name;
    void (*act)(PictureStage& stage);  // none: nothing to do
    bool (*reached)(const PictureStage& stage);
    int settle;
    Keep keep = Keep::None;
};

namespace {

bool InState(const game::MainManager& mm, GS s) { return mm.m_nGameState == s; }

}  // namespace

#define DEMO_STATE(s) [](const Stage& st) { return InState(*st.mm_, GS::s); }

std::span<const PictureStage::Moment> PictureStage::Moments() {
    using Stage = PictureStage;
    using Keep = Moment::Keep;
    static const Moment kMoments[] = {
        {"play", nullptr, [](const Stage&) { return true; }, kPlaySettleFrames},
        // The ball is put where the lottery's JPC hole lets it out; from there it
        // rolls to the JPC wheel by itself.
        {"jpc", [](Stage& s) { s.ReportChance(static_cast<int>(BallType::Gold), nullptr); }, DEMO_STATE(JPC),
         kChanceSettleFrames},
        {"keep",
         [](Stage& s) {
             s.ReportChance(static_cast<int>(BallType::Red), "JPC_Keep");
             s.PutCautionAway();
         },
         DEMO_STATE(JPC_KEEP_ANIM), 60},
        {"donut", [](Stage& s) { s.ReportChance(static_cast<int>(BallType::Purple), "JPC_Win100"); },
         DEMO_STATE(DONUT_READY), kSettleFrames},
        {"donutpay",
         [](Stage& s) {
             if (s.actStep_ == 0) s.ReportChance(static_cast<int>(BallType::Purple), "JPC_Win100");
             s.actStep_ = 1;
         },
         [](const Stage& st) {
             if (InState(*st.mm_, GS::DONUT_READY)) st.mm_->StartRobotWinPusher();
             return InState(*st.mm_, GS::DONUT_PUSH);
         },
         kPayoutSettleFrames},
        // The jackpot's own payout, under its full payout light.
        {"splash", [](Stage& s) { s.ReportChance(static_cast<int>(BallType::Blue), "JPC_JP"); }, DEMO_STATE(SPLASH_PAY),
         kSplashSettleFrames},
        {"jpresult", [](Stage& s) { s.ReportChance(static_cast<int>(BallType::Blue), "JPC_JP"); },
         DEMO_STATE(JP_WIN_RESULT), kSettleFrames},
        {"sjpc", [](Stage& s) { s.mm_->GoDebugSJPC(); }, DEMO_STATE(SJPC), kChanceSettleFrames},
        {"exjpc", [](Stage& s) { s.mm_->GoDebugEXJPC(); }, DEMO_STATE(EXJPC), kChanceSettleFrames},
        {"pause", [](Stage& s) { s.mm_->SetPause(); }, [](const Stage&) { return true; }, 30},
        // The back key (Escape) in normal play with no panel open asks before quitting.
        {"quit", [](Stage& s) { s.mm_->OnBackKey(); }, [](const Stage&) { return true; }, 30},
        {"news", nullptr, [](const Stage& st) { return Shown(st.mm_->m_objPanelUpdateMessage); }, 30, Keep::News},
        {"dailybonus",
         [](Stage& s) {
             game::DailyBonusManager& bonus = *s.mm_->m_DailyBonusManager;
             if (!Shown(bonus.m_objPanelDailyBonus)) bonus.ShowDailyBonusBoard();
         },
         [](const Stage& st) { return Shown(st.mm_->m_objBtnDayBonusBack); }, kSettleFrames, Keep::Bonus},
        {"menu", [](Stage& s) { s.mm_->OnClickMenu(); }, [](const Stage&) { return true; }, 30},
        {"option",
         [](Stage& s) {
             s.mm_->OnClickMenu();
             s.mm_->OnClickMenuOption();
         },
         [](const Stage&) { return true; }, kSettleFrames},
        {"reward",
         [](Stage& s) {
             s.mm_->OnClickMenu();
             s.mm_->ShowRewardMenu();
         },
         [](const Stage&) { return true; }, 30},
        {"jphistory", [](Stage& s) { s.mm_->ShowJPRanking(); }, [](const Stage&) { return true; }, 30},
        {"jpcounter", [](Stage& s) { s.mm_->ShowJPCCounter(); }, [](const Stage&) { return true; }, 30},
        {"collection1", [](Stage& s) { s.mm_->m_PanelBallPusher->OnTouchCollection(); },
         [](const Stage&) { return true; }, 30},
        {"collection2",
         [](Stage& s) {
             s.mm_->m_PanelBallPusher->OnTouchCollection();
             s.mm_->m_PanelBallPusher->OnTouchCollectionR();
         },
         [](const Stage&) { return true; }, 30},
        {"collection3",
         [](Stage& s) {
             s.mm_->m_PanelBallPusher->OnTouchCollection();
             for (int i = 0; i < 2; ++i) s.mm_->m_PanelBallPusher->OnTouchCollectionR();
         },
         [](const Stage&) { return true; }, 30},
        {"collection4",
         [](Stage& s) {
             s.mm_->m_PanelBallPusher->OnTouchCollection();
             s.mm_->m_PanelBallPusher->OnTouchCollectionL();
         },
         [](const Stage&) { return true; }, 30},
        {"ranking",
         [](Stage& s) {
             if (game::PanelWorldRanking* panel = s.mm_->m_PanelWorldRanking) {
                 panel->Open();
                 panel->OnClick(game::PanelButtons::Id(panel->m_BtnEnter));
             }
         },
         [](const Stage& st) { return st.WorldRankingShown(); }, kSettleFrames},
        {"fairplay",
         [](Stage& s) {
             if (auto* view = s.scene_->FindObjectOfType<game::PanelFairPlay>(
                     /*includeInactive=*/true))
                 view->OnTouchFairPlay();
         },
         [](const Stage&) { return true; }, 30},
    };
    return kMoments;
}

#undef DEMO_STATE

std::vector<std::string_view> PictureStage::Names() {
    std::vector<std::string_view> names;
    for (const Moment& m : Moments()) names.push_back(m.name);
    return names;
}

bool PictureStage::Begin(std::string_view name, eng::Scene& scene, std::string& error) {
    scene_ = &scene;
    mm_ = scene.FindObjectOfType<game::MainManager>();
    if (!mm_) {
        error = "the scene has no running controller to stage '" + std::string(name) + "' with";
        return false;
    }
    const std::span<const Moment> moments = Moments();
    const auto found = std::find_if(moments.begin(), moments.end(), [&](const Moment& m) { return m.name == name; });
    if (found == moments.end()) {
        error = "unknown picture '" + std::string(name) + "' (one of";
        for (const Moment& m : moments) error += " " + std::string(m.name);
        error += ")";
        return false;
    }
    moment_ = &*found;
    settleFrames_ = found->settle;
    actStep_ = 0;
    acted_ = false;
    if (name == "dailybonus" && !mm_->m_DailyBonusManager) {
        error = "the controller has no daily bonus manager";
        return false;
    }
    for (const char* zone : {"Lot2_JPC", "JPC_Win100", "JPC_JP", "JPC_Keep"})
        if (!FindZone(zone)) {
            error = "the scene lacks the JPC zones to stage '" + std::string(name) + "' with";
            return false;
        }
    return true;
}

// The day's bonus board and the news come first at start; the player closes
// them (the board's back button only works once its check mark is shown).
bool PictureStage::ClearStartPanels() {
    game::MainManager& mm = *mm_;
    if (moment_->keep != Moment::Keep::News && Shown(mm.m_objPanelUpdateMessage)) mm.OnClickUpdateMessageBack();
    const game::DailyBonusManager* bonus = mm.m_DailyBonusManager;
    if (moment_->keep == Moment::Keep::Bonus || !bonus || !Shown(bonus->m_objPanelDailyBonus)) return true;
    if (Shown(mm.m_objBtnDayBonusBack)) mm.OnClickDayBonusBack();
    return !Shown(bonus->m_objPanelDailyBonus);
}

bool PictureStage::WorldRankingShown() const {
    game::PanelWorldRanking* panel = mm_->m_PanelWorldRanking;
    game::PanelWorldRankingMenu* menu = panel ? panel->m_PanelWorldRankingMenu : nullptr;
    if (!menu) return true;  // nothing more to wait for
    if (Shown(menu->m_objPanelMultiple)) return true;
    if (Shown(panel->m_objPanelWorldRankingMenu)) menu->OnClick(game::PanelButtons::Id(menu->m_BtnMultiple));
    // A failure shows on the waiting panel: that is the picture then.
    return Shown(panel->m_objPanelWorldRankingWait) && panel->m_TextWorldRankingWaiting &&
           panel->m_TextWorldRankingWaiting->text != game::PanelWorldRanking::kTextWaiting;
}

eng::GameObject* PictureStage::FindZone(const char* tag) const {
    const std::vector<eng::GameObject*> zones = scene_->FindGameObjectsWithTag(tag, /*includeInactive=*/true);
    return zones.empty() ? nullptr : zones.front();
}

void PictureStage::ReportChance(int ballType, const char* resultZone) {
    eng::GameObject* entry = FindZone("Lot2_JPC");
    eng::GameObject* result = resultZone ? FindZone(resultZone) : nullptr;
    if (!entry || (resultZone && !result)) return;
    const eng::Vec3 at = (result ? result : entry)->transform().position();
    eng::GameObject* ballObject = mm_->InstantBall(at.x, at.y, at.z, static_cast<BallType>(ballType));
    auto* ball = ballObject ? ballObject->GetComponent<game::Ball>() : nullptr;
    if (!ball) return;
    mm_->NoticeBallEvent(ball, game::Ball::EVENT::JPC, entry);
    if (result) mm_->NoticeBallEvent(ball, game::Ball::EVENT::JPC, result);
}

// A ball takes longer over the wheel than the caution's few seconds: by the time it
// finds a hole the caution has gone by itself.
void PictureStage::PutCautionAway() {
    for (eng::GameObject* picture : mm_->m_objJPCCaution)
        if (picture) picture->SetActive(false);
}

bool PictureStage::Ready() {
    if (!mm_ || !moment_) return false;
    if (mm_->m_nGameState == GS::Init) return false;
    if (!acted_) {
        if (!ClearStartPanels()) return false;
        if (moment_->act) moment_->act(*this);
        acted_ = true;
    }
    if (!moment_->reached(*this)) return false;
    if (settleFrames_ > 0) --settleFrames_;
    return settleFrames_ == 0;
}

}  // namespace demo
