#include "app/pictures/PictureStage.h"

#include <algorithm>
#include <iterator>

#include "core/MainManager.h"
#include "data/DailyBonusManager.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "playfield/Ball.h"

namespace demo {

namespace {

using GS = game::MainManager::GAME_STATE;
using BallType = game::Ball::TYPE;

// Frames to let the camera glide and the labels come in once the moment is reached.
constexpr int kSettleFrames = 150;
// Normal play: long enough for the first pending balls to land on the field.
constexpr int kPlaySettleFrames = 300;
// A chance is over in a few seconds: long enough for the camera to come close to the
// wheel, short enough that the ball is still on it when the picture is drawn.
constexpr int kChanceSettleFrames = 45;
// The splash payout: its lamp at full strength and the first released balls on the field.
constexpr int kSplashSettleFrames = 300;

bool Shown(const eng::GameObject* o) { return o && o->activeInHierarchy(); }

}  // namespace

bool PictureStage::Begin(std::string_view name, eng::Scene& scene, std::string& error) {
    scene_ = &scene;
    mm_ = scene.FindObjectOfType<game::MainManager>();
    if (!mm_) {
        error = "the scene has no running controller to stage '" + std::string(name) + "' with";
        return false;
    }
    static constexpr struct {
        std::string_view name;
        Kind kind;
    } kKinds[] = {{"play", Kind::Play},          {"jpc", Kind::Chance},           {"donut", Kind::Donut},
                  {"splash", Kind::Splash},      {"jpresult", Kind::JackpotResult}, {"dailybonus", Kind::DailyBonus}, {"option", Kind::Option}};
    const auto* found = std::find_if(std::begin(kKinds), std::end(kKinds), [&](const auto& k) { return k.name == name; });
    if (found == std::end(kKinds)) {
        error = "unknown picture '" + std::string(name) + "' (one of";
        for (const auto& k : kKinds) error += " " + std::string(k.name);
        error += ")";
        return false;
    }
    kind_ = found->kind;
    settleFrames_ = kind_ == Kind::Play     ? kPlaySettleFrames
                    : kind_ == Kind::Chance ? kChanceSettleFrames
                    : kind_ == Kind::Splash ? kSplashSettleFrames
                                            : kSettleFrames;
    acted_ = false;
    if (kind_ == Kind::DailyBonus && !mm_->m_DailyBonusManager) {
        error = "the controller has no daily bonus manager";
        return false;
    }
    if (kind_ == Kind::Chance || kind_ == Kind::Donut || kind_ == Kind::Splash || kind_ == Kind::JackpotResult) {
        if (!FindZone("Lot2_JPC") || !FindZone("JPC_Win100") || !FindZone("JPC_JP")) {
            error = "the scene lacks the JPC zones to stage '" + std::string(name) + "' with";
            return false;
        }
    }
    return true;
}

// The day's bonus board and the news come first at start; the player closes them
// (the board's back button only works once its check mark is shown).
bool PictureStage::ClearStartPanels() {
    game::MainManager& mm = *mm_;
    if (Shown(mm.m_objPanelUpdateMessage)) mm.OnClickUpdateMessageBack();
    const game::DailyBonusManager* bonus = mm.m_DailyBonusManager;
    if (kind_ == Kind::DailyBonus || !bonus || !Shown(bonus->m_objPanelDailyBonus)) return true;
    if (Shown(mm.m_objBtnDayBonusBack)) mm.OnClickDayBonusBack();
    return !Shown(bonus->m_objPanelDailyBonus);
}

void PictureStage::Act() {
    game::MainManager& mm = *mm_;
    switch (kind_) {
    case Kind::Play:
        break;
    case Kind::Chance:
        // The ball is put where the lottery's JPC hole lets it out; from there it rolls
        // to the JPC wheel by itself.
        ReportChance(static_cast<int>(BallType::Gold), nullptr);
        break;
    case Kind::Donut:
        ReportChance(static_cast<int>(BallType::Purple), "JPC_Win100");
        break;
    case Kind::Splash:
    case Kind::JackpotResult:
        ReportChance(static_cast<int>(BallType::Blue), "JPC_JP");
        break;
    case Kind::DailyBonus:
        if (!Shown(mm.m_DailyBonusManager->m_objPanelDailyBonus)) mm.m_DailyBonusManager->ShowDailyBonusBoard();
        break;
    case Kind::Option:
        mm.OnClickMenu();
        mm.OnClickMenuOption();
        break;
    }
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

bool PictureStage::Ready() {
    if (!mm_) return false;
    const game::MainManager& mm = *mm_;
    if (mm.m_nGameState == GS::Init) return false;
    if (!acted_) {
        if (!ClearStartPanels()) return false;
        Act();
        acted_ = true;
    }
    bool reached = true;
    switch (kind_) {
    case Kind::Play:
    case Kind::Option:
        break;
    case Kind::DailyBonus:
        reached = Shown(mm.m_objBtnDayBonusBack);
        break;
    case Kind::Chance:
        reached = mm.m_nGameState == GS::JPC;
        break;
    case Kind::Donut:
        reached = mm.m_nGameState == GS::DONUT_READY;
        break;
    case Kind::Splash:
        reached = mm.m_nGameState == GS::SPLASH_PAY;
        break;
    case Kind::JackpotResult:
        reached = mm.m_nGameState == GS::JP_WIN_RESULT;
        break;
    }
    if (!reached) return false;
    if (settleFrames_ > 0) --settleFrames_;
    return settleFrames_ == 0;
}

}  // namespace demo
