/*
 * Brings a running scene to one named moment of the game and says when it is ready to be shown.
 * Begin finds the controller, clears the panels in the way and triggers the moment; Ready is then
 * polled once a frame until the controller reaches the matching state and a settling countdown
 * runs out. The controller pointer and the countdown set by Begin carry over between the calls.
 */
#include "app/demo/PictureStage.h"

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

bool Shown(const eng::GameObject* o) { return o && o->activeInHierarchy(); }

}  // namespace

// These names must match the table in Begin, which does the lookup; a name listed in one place
// alone is either unknown there or not offered here.
const std::vector<std::string>& PictureStage::Names() {
    static const std::vector<std::string> names = {"play", "jpc", "donut", "jpresult", "dailybonus", "option"};
    return names;
}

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
                  {"jpresult", Kind::JackpotResult}, {"dailybonus", Kind::DailyBonus}, {"option", Kind::Option}};
    const auto* found = std::find_if(std::begin(kKinds), std::end(kKinds), [&](const auto& k) { return k.name == name; });
    if (found == std::end(kKinds)) {
        error = "unknown picture '" + std::string(name) + "'";
        return false;
    }
    kind_ = found->kind;
    settleFrames_ = kind_ == Kind::Play ? kPlaySettleFrames : kSettleFrames;
    game::MainManager& mm = *mm_;
    game::DailyBonusManager* bonus = mm.m_DailyBonusManager;
    // Read before anything is closed, since the daily bonus case below opens the board only if it
    // was not already up.
    const bool bonusShown = bonus && Shown(bonus->m_objPanelDailyBonus);
    if (kind_ != Kind::DailyBonus && bonusShown) mm.OnClickDayBonusBack();
    if (Shown(mm.m_objPanelUpdateMessage)) mm.OnClickUpdateMessageBack();
    switch (kind_) {
    case Kind::Play:
        return true;
    case Kind::Chance:
        // The ball is put where the lottery's JPC hole lets it out; from there it rolls
        // to the JPC wheel by itself.
        return ReportChance(static_cast<int>(BallType::Gold), nullptr) || (error = "no Lot2_JPC zone", false);
    // The ball goes straight to the JPC_Win100 zone, and Ready then waits for DONUT_READY. On
    // failure the comma expression sets the error and yields false.
    case Kind::Donut:
        return ReportChance(static_cast<int>(BallType::Purple), "JPC_Win100") || (error = "no JPC_Win100 zone", false);
    case Kind::JackpotResult:
        return ReportChance(static_cast<int>(BallType::Blue), "JPC_JP") || (error = "no JPC_JP zone", false);
    case Kind::DailyBonus:
        if (!bonus) {
            error = "the controller has no daily bonus manager";
            return false;
        }
        if (!bonusShown) bonus->ShowDailyBonusBoard();
        return true;
    case Kind::Option:
        mm.OnClickMenu();
        mm.OnClickMenuOption();
        return true;
    }
    return false;
}

eng::GameObject* PictureStage::FindZone(const char* tag) const {
    // Inactive zones count too, so a part of the machine that is switched off at the moment can
    // still be staged.
    const std::vector<eng::GameObject*> zones = scene_->FindGameObjectsWithTag(tag, /*includeInactive=*/true);
    return zones.empty() ? nullptr : zones.front();
}

// Plays a chance through the controller's own event path: a ball is made at the result zone, or at
// the entry if none is given, then reported at the entry and after that at the result. Missing
// zones are caught before a ball is made.
bool PictureStage::ReportChance(int ballType, const char* resultZone) {
    eng::GameObject* entry = FindZone("Lot2_JPC");
    eng::GameObject* result = resultZone ? FindZone(resultZone) : nullptr;
    if (!entry || (resultZone && !result)) return false;
    const eng::Vec3 at = (result ? result : entry)->transform().position();
    eng::GameObject* ballObject = mm_->InstantBall(at.x, at.y, at.z, static_cast<BallType>(ballType));
    auto* ball = ballObject ? ballObject->GetComponent<game::Ball>() : nullptr;
    if (!ball) return false;
    mm_->NoticeBallEvent(ball, game::Ball::EVENT::JPC, entry);
    if (result) mm_->NoticeBallEvent(ball, game::Ball::EVENT::JPC, result);
    return true;
}

bool PictureStage::Ready() {
    if (!mm_) return false;
    const game::MainManager& mm = *mm_;
    bool reached = true;
    switch (kind_) {
    case Kind::Play:
    case Kind::DailyBonus:
    case Kind::Option:
        break;
    case Kind::Chance:
        reached = mm.m_nGameState == GS::JPC;
        break;
    case Kind::Donut:
        reached = mm.m_nGameState == GS::DONUT_READY;
        break;
    case Kind::JackpotResult:
        reached = mm.m_nGameState == GS::JP_WIN_RESULT;
        break;
    }
    if (!reached) return false;
    // The countdown moves only while the state holds, and pauses rather than restarts if the state
    // is left. From 150, the 150th such call is the first to return true.
    if (settleFrames_ > 0) --settleFrames_;
    return settleFrames_ == 0;
}

}  // namespace demo
