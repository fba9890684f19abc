/*
 * Carries out the stage operations on objects that MainManager owns; the class holds only a
 * reference to it, so the shared state, such as the game state and the board flags, lives there.
 * Objects are switched through Show and devices are driven through SendMover, and both skip a null
 * pointer. Some operations come in pairs: the boards closed for a jackpot are restored from flags
 * saved at closing, and the pusher sent out for a donut payout is sent home again by its own call.
 * Chance walls are kept both as scene objects and as flags in the user data.
 */
#include "core/StageSequences.h"

#include <array>
#include <charconv>

#include "core/Constants.h"
#include "data/UserDataManager.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/components/Graphic.h"
#include "engine/components/Renderer.h"
#include "playfield/BallSource.h"
#include "playfield/Kuruun.h"
#include "playfield/MoveLerpMng.h"
#include "playfield/RotateLerpMng.h"
#include "presentation/MainCamera.h"
#include "presentation/SoundManager.h"

namespace game {

namespace K = Constants::Objname::Kuruun;
using GS = MainManager::GAME_STATE;

namespace {

// The groups overlap on purpose of use: JPC_kuruun is in All, Step, Chance, JPC and SplashPay.
// Starting or stopping one group therefore changes wheels that another group also covers, and the
// last call wins.
constexpr std::array<std::string_view, 13> kAllWheels = {
    K::BallLift, K::Lot1,       K::Lot2,         K::LotColorBall, K::LiftGate,     K::JPC_kuruun, K::SJPC_enterLift,
    K::SJPC_step1, K::SJPC_step2, K::EXJP_exjp, K::EXJP_win1000, K::EXJP_win2000, K::EXJP_round};
constexpr std::array<std::string_view, 5> kFeedWheels = {K::LiftGate, K::BallLift, K::Lot1, K::Lot2,
                                                         K::LotColorBall};
constexpr std::array<std::string_view, 3> kStepWheels = {K::JPC_kuruun, K::SJPC_step1, K::SJPC_step2};
constexpr std::array<std::string_view, 7> kChanceWheels = {K::JPC_kuruun, K::SJPC_step1,   K::SJPC_step2,
                                                           K::EXJP_exjp,  K::EXJP_round,   K::EXJP_win1000,
                                                           K::EXJP_win2000};
constexpr std::array<std::string_view, 1> kJPCWheel = {K::JPC_kuruun};
constexpr std::array<std::string_view, 3> kSplashPayWheels = {K::JPC_kuruun, K::LiftGate, K::BallLift};

template <size_t N>
bool Contains(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::string_view n : names)
        if (n == name) return true;
    return false;
}

bool InGroup(StageSequences::WheelGroup group, std::string_view name) {
    using G = StageSequences::WheelGroup;
    // A new WheelGroup value needs a case here; without one it falls through to false and moves no
    // wheel.
    switch (group) {
    case G::All: return Contains(kAllWheels, name);
    case G::Feed: return Contains(kFeedWheels, name);
    case G::Step: return Contains(kStepWheels, name);
    case G::Chance: return Contains(kChanceWheels, name);
    case G::JPC: return Contains(kJPCWheel, name);
    case G::SplashPay: return Contains(kSplashPayWheels, name);
    }
    return false;
}

// The caution look of each chance state: tint of images 0 and 1, texture of image 2.
struct CautionLook {
    GS state;
    eng::Color tint;
    // A pointer to member, because this table is built without a MainManager. The texture is
    // looked up in the manager when the look is applied, so the one it holds at that moment is
    // used.
    std::shared_ptr<eng::Texture> MainManager::*texture;
};
// Colour channels run from 0 to 1 here, so 100 of 255 becomes about 0.392 and 50 of 255 about
// 0.196.
constexpr float k100 = 100.0f / 255.0f;
constexpr float k50 = 50.0f / 255.0f;
const std::array<CautionLook, 3> kCautionLooks = {{
    {GS::JPC, {1.0f, 1.0f, 1.0f, 0.0f}, &MainManager::m_texJPC},
    {GS::SJPC, {1.0f, k100, k100, 0.0f}, &MainManager::m_texSJPC},
    {GS::EXJPC, {1.0f, 0.0f, k50, 0.0f}, &MainManager::m_texEXJPC},
}};

// A Graphic takes precedence over a Renderer on the same object; an object with neither is left
// unchanged.
void SetCautionTexture(eng::GameObject& image, const std::shared_ptr<eng::Texture>& texture) {
    if (auto* graphic = image.GetComponent<eng::Graphic>()) graphic->GetModifiableMaterial().SetTexture("_MainTex", texture);
    else if (auto* renderer = image.GetComponent<eng::Renderer>()) renderer->material().SetTexture("_MainTex", texture);
}

}  // namespace

// ---- helpers ----------------------------------------------------------------

void StageSequences::Show(eng::GameObject* obj, bool active) {
    if (obj) obj->SetActive(active);
}

void StageSequences::SendMover(eng::GameObject* device, bool toGoal) {
    if (!device) return;
    // A device with both movers is driven by its MoveLerpMng alone; the turning mover is tried
    // only when that is absent.
    if (auto* mover = device->GetComponent<MoveLerpMng>()) {
        mover->SetState(toGoal ? MoveLerpMng::state::go : MoveLerpMng::state::back);
    } else if (auto* turner = device->GetComponent<RotateLerpMng>()) {
        turner->SetState(toGoal ? RotateLerpMng::state::go : RotateLerpMng::state::back);
    } else {
        eng::Log::Info("SendMover: " + device->name() + " has no lerp mover");
    }
}

// ---- camera boards and views ----------------------------------------------

void StageSequences::ShowCameraBoard(bool right) {
    eng::Log::Info(right ? "ShowCameraBoardR" : "ShowCameraBoardL");
    // Button and board of a side are opposites: one is shown while the other is hidden. The flag
    // records that the board is open, which ShowCameraBoardForJPFinish relies on.
    Show(right ? mm_.m_objBtnCameraBoardR : mm_.m_objBtnCameraBoardL, false);
    Show(right ? mm_.m_objCameraBoardR : mm_.m_objCameraBoardL, true);
    (right ? mm_.m_nPreCameraBoardRState : mm_.m_nPreCameraBoardLState) = true;
}

void StageSequences::CloseCameraBoard(bool right) {
    eng::Log::Info(right ? "CloseCameraBoardR" : "CloseCameraBoardL");
    Show(right ? mm_.m_objBtnCameraBoardR : mm_.m_objBtnCameraBoardL, true);
    Show(right ? mm_.m_objCameraBoardR : mm_.m_objCameraBoardL, false);
    (right ? mm_.m_nPreCameraBoardRState : mm_.m_nPreCameraBoardLState) = false;
}

void StageSequences::CloseCameraBoardForJP() {
    // The flags must be read before the boards are hidden, or both sides would be saved as closed.
    // For the same reason a second call before the restore loses the first call's record. A
    // missing board counts as closed.
    mm_.m_nPreCameraBoardLState = mm_.m_objCameraBoardL && mm_.m_objCameraBoardL->activeSelf();
    mm_.m_nPreCameraBoardRState = mm_.m_objCameraBoardR && mm_.m_objCameraBoardR->activeSelf();
    Show(mm_.m_objCameraBoardL, false);
    Show(mm_.m_objCameraBoardR, false);
}

void StageSequences::ShowCameraBoardForJPFinish() {
    // Each button gets the inverse of its board's flag, so a side that was open comes back with
    // its board and without its button.
    Show(mm_.m_objBtnCameraBoardL, !mm_.m_nPreCameraBoardLState);
    Show(mm_.m_objCameraBoardL, mm_.m_nPreCameraBoardLState);
    Show(mm_.m_objBtnCameraBoardR, !mm_.m_nPreCameraBoardRState);
    Show(mm_.m_objCameraBoardR, mm_.m_nPreCameraBoardRState);
}

void StageSequences::InactiveCameraBoard() {
    for (eng::GameObject* view : {mm_.m_objCameraLCB, mm_.m_objCameraLot2, mm_.m_objCameraJPC, mm_.m_objCameraSJPC1,
                                  mm_.m_objCameraSJPC2, mm_.m_objCameraEXJPC, mm_.m_objCameraJPCBall})
        Show(view, false);
}

void StageSequences::ShowOnlyViews(eng::GameObject* first, eng::GameObject* second) {
    // Hiding comes first because the two views may be in the hidden list; the other way round they
    // would go dark again.
    InactiveCameraBoard();
    Show(first, true);
    Show(second, true);
}

// ---- camera, wheels ---------------------------------------------------------

void StageSequences::GoCamera(int32_t viewpoint) {
    if (mm_._mainCamera) mm_._mainCamera->SetTargetPos(static_cast<MainCamera::TargetPosState>(viewpoint));
}

void StageSequences::SetKuruunSpd(std::string_view name, float x, float y, float z) {
    // The wheel is looked up by name in the scene at each call, so a renamed object ends in the
    // log line below and keeps its old speed.
    eng::GameObject* wheel = mm_.gameObject().scene().Find(name);
    Kuruun* kuruun = wheel ? wheel->GetComponent<Kuruun>() : nullptr;
    if (!kuruun) {
        eng::Log::Info("SetKuruunSpd: no wheel named " + std::string(name));
        return;
    }
    kuruun->m_spd = {x, y, z};
}

// Only the moving flag changes. Each wheel keeps its m_spd, so a stopped group needs no new speed
// when it is started again. Wheels absent from m_ListKuruun are not reached, even if their name is
// in the group.
void StageSequences::SetWheelGroupMoving(WheelGroup group, bool moving) {
    for (Kuruun* kuruun : mm_.m_ListKuruun)
        if (kuruun && InGroup(group, kuruun->gameObject().name())) kuruun->m_nIsMoving = moving;
}

// ---- payout devices ---------------------------------------------------------

void StageSequences::SetPayFinishCheckGates(bool donut, bool active) {
    for (eng::GameObject* gate : donut ? mm_.m_objDonutsPayFinishCheckGate : mm_.m_objSplashPayFinishCheckGate)
        Show(gate, active);
}

void StageSequences::StartRobotWinPusher() {
    // The push belongs to a donut payout that waits for it, and to nothing else.
    if (mm_.m_nGameState != GS::DONUT_READY) return;
    // Leaving DONUT_READY makes the check above refuse a second press, so one payout gets one
    // push.
    mm_.SetGameState(GS::DONUT_PUSH);
    SendMover(mm_.m_objRobotWinPusher, true);
    Show(mm_.m_objSkeltonWall1, false);
    Show(mm_.m_objBtnDonutPush, false);
}

// Undoes the pusher and the wall only; the game state and the push button stay as they are.
void StageSequences::EndRobotWinPusher() {
    SendMover(mm_.m_objRobotWinPusher, false);
    Show(mm_.m_objSkeltonWall1, true);
}

// Unlike the donut push this checks no state: SPLASH_PAY is entered from wherever the game is, so
// the caller must pick the moment.
void StageSequences::StartSplashWinPay() {
    SendMover(mm_.m_objSplashWin, true);
    mm_.SetGameState(GS::SPLASH_PAY);
    Show(mm_.m_objSkeltonWall1, false);
}

// ---- chance walls -----------------------------------------------------------

int32_t StageSequences::WallIndexOfKeepZone(std::string_view keepName) {
    // Only the part between the first and second underscore counts: "a_12_b" leaves "12_b", then
    // "12", and answers index 11.
    const size_t first = keepName.find('_');
    if (first == std::string_view::npos) return -1;
    std::string_view number = keepName.substr(first + 1);
    if (const size_t next = number.find('_'); next != std::string_view::npos) number = number.substr(0, next);
    int32_t n = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), n);
    // The whole part must be digits, so "12x" is refused because parsing stops before its end. A
    // minus sign does parse, and the range check below turns such numbers away, along with 0.
    if (ec != std::errc() || end != number.data() + number.size() || number.empty()) return -1;
    if (n < 1 || n > UserDataManager::DEF_WALL_NUM) return -1;
    return n - 1;
}

void StageSequences::InitJPCWall() {
    if (!mm_.m_UserDataManager) return;
    const auto& flags = mm_.m_UserDataManager->m_nJPCBlocking;
    // Walls are only raised here, never lowered: one without a flag keeps the state it has in the
    // scene. The index check allows for fewer wall objects than flags.
    for (size_t i = 0; i < flags.size(); ++i)
        if (flags[i] && i < mm_.m_objJPCWall.size()) Show(mm_.m_objJPCWall[i], true);
}

void StageSequences::SetJPCWall(std::string_view keepName) {
    // A name without an underscore is passed over without a log line, while one with a bad number
    // is reported below.
    if (keepName.find('_') == std::string_view::npos) return;
    eng::Log::Info("SetJPCWall " + std::string(keepName.substr(0, 2)));
    const int32_t index = WallIndexOfKeepZone(keepName);
    if (index < 0) {
        // A zone misnamed in the scene must not close a wall it does not own.
        eng::Log::Info("SetJPCWall: no wall number 1 to 18 in " + std::string(keepName));
        return;
    }
    UserDataManager* saved = mm_.m_UserDataManager;
    // The flag is set before SaveWallData so that the saved data includes this wall. Without user
    // data the wall still closes, but nothing remembers it.
    if (saved) saved->m_nJPCBlocking[static_cast<size_t>(index)] = true;
    if (static_cast<size_t>(index) < mm_.m_objJPCWall.size()) Show(mm_.m_objJPCWall[static_cast<size_t>(index)], true);
    if (saved) saved->SaveWallData();
}

void StageSequences::ResetJPCWall() {
    UserDataManager* saved = mm_.m_UserDataManager;
    // All flags are cleared before the save, so InitJPCWall has no wall to raise from them
    // afterwards.
    if (saved) saved->m_nJPCBlocking.fill(false);
    for (eng::GameObject* wall : mm_.m_objJPCWall) Show(wall, false);
    if (saved) saved->SaveWallData();
}

// ---- caution images ---------------------------------------------------------

void StageSequences::SetJPCAnim() {
    // The look follows the current game state, so the state must be set to JPC, SJPC or EXJPC
    // before this call. In other states the images are left untouched.
    const CautionLook* look = nullptr;
    for (const CautionLook& l : kCautionLooks)
        if (l.state == mm_.m_nGameState) look = &l;
    if (!look) return;
    const auto& images = mm_.m_objJPCCaution;
    for (eng::GameObject* image : images) Show(image, true);
    // The bound on i lets a list shorter than two pass; image 2 gets a texture instead of a tint
    // and is checked on its own.
    for (size_t i = 0; i < 2 && i < images.size(); ++i)
        if (images[i])
            if (auto* graphic = images[i]->GetComponent<eng::Graphic>()) graphic->color = look->tint;
    if (images.size() > 2 && images[2]) SetCautionTexture(*images[2], mm_.*(look->texture));
}

// ---- debug jumps ------------------------------------------------------------

void StageSequences::GoDebugChance(eng::GameObject* source, bool withSJPCMusic) {
    // A debug chance waits for normal play, like any other chance.
    if (mm_.m_nGameState != GS::Nomal) return;
    if (withSJPCMusic && mm_.m_SoundManager) {
        mm_.m_SoundManager->setFadeIn(0.3f);
        mm_.m_SoundManager->playBGM(Constants::Sound::BGM::SJPC, true);
    }
    // The source gets the ball type selected in the manager and a limit of 1. A null source, or
    // one without a BallSource, is skipped, yet the lot block is still shown.
    if (BallSource* s = source ? source->GetComponent<BallSource>() : nullptr) {
        s->ballType = static_cast<Ball::TYPE>(mm_.selectedBall);
        s->genLimit = 1;
    }
    Show(mm_.m_objLotBlock, true);
}

}  // namespace game
