/*
 * Runs the payout of a chance win through one of two chains of states. The donut chain fills a
 * device, waits for the player's push and returns to Nomal; the splash chain releases the win by
 * itself and ends at JP_WIN_RESULT. Enter does the one-time setup of a state and Step is its
 * repeated work, which moves on when a wait or the payout is over; both return false for states
 * that are not theirs. They share the win, its held-back part, the wait counter and the pay-finish
 * countdown through MainManager.
 */
#include "core/PayoutSequences.h"

#include <algorithm>

#include "core/Constants.h"
#include "core/GameStateMachine.h"
#include "core/StageSequences.h"
#include "engine/Engine.h"
#include "engine/components/Light.h"
#include "playfield/BallSource.h"
#include "presentation/MainCamera.h"
#include "presentation/SoundManager.h"

namespace game {

namespace V = Constants::Value;
namespace BGM = Constants::Sound::BGM;
namespace K = Constants::Objname::Kuruun;
using Group = StageSequences::WheelGroup;

namespace {

constexpr size_t kRemainderSource = 2;     // the third source takes the remainder of a split
constexpr float kDeviceReturnTime = 3.0f;  // seconds
constexpr float kPayEndFadeOut = 1.0f;     // seconds
constexpr float kJPCLightFall = 1.0f;      // intensity per step, while the camera turns to the payout
constexpr float kPayLightRise = 2.5f;      // intensity per step
constexpr float kPayLightMax = 120.0f;
constexpr float kPayLightFall = 10.0f;     // intensity per step, while the splash device returns
constexpr float kSplashLiftSpeed = 8.0f;   // degrees per sixtieth of a second
constexpr float kSplashLiftGateSpeed = 2.0f;

BallSource* SourceOf(eng::GameObject* obj) { return obj ? obj->GetComponent<BallSource>() : nullptr; }

eng::Light* LightOf(eng::GameObject* obj) { return obj ? obj->GetComponent<eng::Light>() : nullptr; }

// Objects without a BallSource are skipped, so an empty list counts as released.
bool AllReleased(const std::vector<eng::GameObject*>& sources) {
    for (eng::GameObject* obj : sources)
        if (const BallSource* s = SourceOf(obj); s && s->genLimit != 0) return false;
    return true;
}

}  // namespace

int32_t PayoutSequences::ReleaseCount(const std::vector<eng::GameObject*>& sources) {
    int32_t count = 0;
    for (eng::GameObject* obj : sources)
        if (const BallSource* s = SourceOf(obj); s && s->genLimit >= 1) count += s->genLimit;
    return count;
}

// Hands the win out as release limits: 100 over three sources gives 33, 34 for the third, and 33
// for the first two. With fewer than three live sources the last one takes the remainder. Limits
// are overwritten, not added to, so earlier balls must be out before a second split. With no live
// source or no win it returns 0 and leaves the limits alone.
int32_t PayoutSequences::SplitWin(const std::vector<eng::GameObject*>& sources, int32_t win) {
    std::vector<BallSource*> live;
    live.reserve(sources.size());
    for (eng::GameObject* obj : sources)
        if (BallSource* s = SourceOf(obj)) live.push_back(s);
    if (live.empty() || win <= 0) return 0;
    const int32_t n = static_cast<int32_t>(live.size());
    for (BallSource* s : live) s->genLimit = win / n;
    live[std::min(kRemainderSource, live.size() - 1)]->genLimit += win % n;
    return win;
}

bool PayoutSequences::Enter(GS g) {
    SoundManager* sound = mm_.m_SoundManager;
    StageSequences stage(mm_);
    switch (g) {
    case GS::GO_DONUT:
        EnterGoDevice(false);
        return true;
    case GS::DONUT_DOWN:
        // The chance ball goes only now, once the wait of the go state has passed.
        ForgetChanceBall();
        if (sound) {
            sound->playBGM(BGM::JPCWinPay, true);
            sound->changeBGMSpd(1.0f);
            // Lasts as long as the fade out that EnterGoDevice started for the previous music.
            sound->setFadeIn(V::GoCameraNomalTime);
        }
        mm_.m_nStateChangeWaitCounter = V::GoCameraNomalTime;
        StageSequences::SendMover(mm_.m_objRobotWin, true);
        stage.SetWheelGroupMoving(Group::Feed, true);
        return true;
    case GS::DONUT_GEN: {
        // The device holds at most DonutWinLimit balls; the rest waits for the push.
        const int32_t sources = static_cast<int32_t>(mm_.m_objRobotWinSource.size());
        if (mm_.g_nJPCWin > V::DonutWinLimit && sources > 0) {
            // What the division drops joins the held-back part. Were the limit 100, a win of 250
            // over three sources would give 33 each, 99 in all, and hold back 151.
            const int32_t perSource = V::DonutWinLimit / sources;
            mm_.g_nJPCWinSub = mm_.g_nJPCWin - perSource * sources;
            for (eng::GameObject* obj : mm_.m_objRobotWinSource)
                if (BallSource* s = SourceOf(obj)) s->genLimit = perSource;
        } else {
            // Cleared so that the push has nothing further to hand out when the whole win fits in
            // the device.
            mm_.g_nJPCWinSub = 0;
            SplitWin(mm_.m_objRobotWinSource, mm_.g_nJPCWin);
        }
        return true;
    }
    case GS::DONUT_READY:
        return true;
    case GS::DONUT_PUSH:
        // The held-back part goes with the push, once.
        if (mm_.g_nJPCWinSub >= 1) SplitWin(mm_.m_objRobotWinSource, mm_.g_nJPCWinSub);
        // Cleared once it is in the sources: OwedByRunningPayout adds it to their unreleased
        // balls, so a leftover would be counted twice.
        mm_.g_nJPCWinSub = 0;
        mm_.g_PayFinishCheckTime = V::PAY_FINISH_INTERVAL_START;
        mm_.SetDonutsPayFinishCheckGate(true);
        return true;
    case GS::DONUT_UP:
        if (sound) sound->setFadeOut(kPayEndFadeOut);
        mm_.EndRobotWin();
        mm_.EndRobotWinPusher();
        mm_.m_nStateChangeWaitCounter = kDeviceReturnTime;
        return true;
    case GS::GO_SPLASH:
        EnterGoDevice(true);
        return true;
    case GS::SPLASH_DOWN:
        ForgetChanceBall();
        if (sound) {
            sound->playBGM(mm_.JPWinType == V::WinType::EXJP ? BGM::EXJPWinPay : BGM::JPWinPay, true);
            sound->changeBGMSpd(1.0f);
            sound->setFadeIn(V::GoCameraNomalTime);
        }
        mm_.m_nStateChangeWaitCounter = V::GoCameraNomalTime;
        StageSequences::SendMover(mm_.m_objSplashWin, true);
        stage.SetWheelGroupMoving(Group::SplashPay, true);
        StageSequences::SendMover(mm_.lot1RailRotate, true);
        StageSequences::SendMover(mm_.lot1RailMove, true);
        stage.SetKuruunSpd(K::BallLift, 0.0f, kSplashLiftSpeed, 0.0f);
        stage.SetKuruunSpd(K::LiftGate, 0.0f, kSplashLiftGateSpeed, 0.0f);
        return true;
    case GS::SPLASH_READY:
        return true;
    case GS::SPLASH_PAY:
        mm_.m_nStateChangeWaitCounter = -1.0f;
        // Unlike the donut device, this one takes the whole win at once, with no limit and no
        // held-back part.
        SplitWin(mm_.m_objSplashWinSource, mm_.g_nJPCWin);
        // The wall stays hidden only while paying; SPLASH_UP shows it again.
        StageSequences::Show(mm_.m_objSkeltonWall1, false);
        mm_.SetSplashPayFinishCheckGate(true);
        mm_.g_PayFinishCheckTime = V::PAY_FINISH_INTERVAL_START;
        return true;
    case GS::SPLASH_UP:
        mm_.EndSplashWin();
        mm_.m_nStateChangeWaitCounter = kDeviceReturnTime;
        if (sound) sound->setFadeOut(kPayEndFadeOut);
        StageSequences::Show(mm_.m_objSkeltonWall1, true);
        return true;
    case GS::JP_WIN_RESULT:
        mm_.ShowJPResult();
        return true;
    default:
        return false;
    }
}

void PayoutSequences::EnterGoDevice(bool splash) {
    StageSequences stage(mm_);
    stage.ShowOnlyViews(mm_.m_objCameraLCB, mm_.m_objCameraLot2);
    stage.CloseCameraBoardForJP();
    if (mm_.m_SoundManager) mm_.m_SoundManager->setFadeOut(V::GoCameraNomalTime);
    mm_.m_nStateChangeWaitCounter = V::GoCameraNomalTime;
    // The two chains differ only in the camera move and in JPWinGet, which starts from 0 for a
    // splash payout because StepPay shows it as the "Get:" count.
    if (!splash) {
        mm_.GoCameraNomal();
        return;
    }
    mm_.GoCameraJPPay();
    mm_.JPWinGet = 0;
}

bool PayoutSequences::Step(GS g) {
    switch (g) {
    case GS::GO_DONUT:
        // While the wait runs the state still reports true, since the step has been dealt with.
        if (GameStateMachine::Waiting(mm_)) return true;
        mm_.SetGameState(GS::DONUT_DOWN);
        return true;
    case GS::DONUT_DOWN:
        if (GameStateMachine::Waiting(mm_)) return true;
        mm_.SetGameState(GS::DONUT_GEN);
        return true;
    case GS::DONUT_GEN:
        StepDonutGen();
        return true;
    // Nothing here leaves this state; it lasts until the push button shown by StepDonutGen has its
    // effect.
    case GS::DONUT_READY:
        return true;
    case GS::DONUT_PUSH:
        StepPay(false);
        return true;
    case GS::DONUT_UP:
        if (GameStateMachine::Waiting(mm_)) return true;
        mm_.SetGameState(GS::Nomal);
        StageSequences::Show(mm_.m_objLotBlock, false);
        return true;
    case GS::GO_SPLASH:
        // The lights change before the wait is tested, so they also move on the step that ends it.
        // At 2.5 a step the payout light needs 48 steps from 0 to 120.
        AddToLight(mm_.m_objLightJPC, -kJPCLightFall, 0.0f);
        AddToLight(mm_.m_objLightJPPay, kPayLightRise, kPayLightMax);
        if (GameStateMachine::Waiting(mm_)) return true;
        mm_.SetGameState(GS::SPLASH_DOWN);
        return true;
    case GS::SPLASH_DOWN:
        if (GameStateMachine::Waiting(mm_)) return true;
        mm_.SetGameState(GS::SPLASH_READY);
        return true;
    case GS::SPLASH_READY:
        mm_.SetGameState(GS::SPLASH_PAY);
        return true;
    case GS::SPLASH_PAY:
        StepPay(true);
        return true;
    case GS::SPLASH_UP:
        // At 10 a step the light falls from 120 to 0 in 12 steps.
        AddToLight(mm_.m_objLightJPPay, -kPayLightFall, 0.0f);
        if (GameStateMachine::Waiting(mm_)) return true;
        mm_.SetGameState(GS::JP_WIN_RESULT);
        return true;
    case GS::JP_WIN_RESULT:
        return true;
    default:
        return false;
    }
}

void PayoutSequences::StepDonutGen() {
    mm_.payrem = ReleaseCount(mm_.m_objRobotWinSource);
    // The held-back part is included, so the label shows the full amount due: 60 left in the
    // sources and 151 held back read "Pay:211".
    ShowPayRemaining(mm_.payrem + mm_.g_nJPCWinSub, false);
    // The push button appears only after the sources have emptied into the device, which also
    // leaves their limits free for the second split.
    if (!AllReleased(mm_.m_objRobotWinSource)) return;
    mm_.SetGameState(GS::DONUT_READY);
    StageSequences::Show(mm_.m_objBtnDonutPush, true);
}

void PayoutSequences::StepPay(bool splash) {
    // Must be set before ShowPayRemaining, which reads payrem itself to decide whether to clear
    // the label. While it is above 0 the test below never reaches PayFinished, so the countdown
    // stands still until the last ball has been released.
    mm_.payrem = ReleaseCount(splash ? mm_.m_objSplashWinSource : mm_.m_objRobotWinSource);
    ShowPayRemaining(mm_.payrem, true);
    if (splash) mm_.m_labelWinJPGet.Show(mm_.m_TMPWinJPGet, "Get:", mm_.JPWinGet);
    // A ball still waiting for a free ball object holds the payout open.
    if (mm_.payrem > 0 || !PayFinished()) return;
    if (!splash) {
        mm_.SetGameState(GS::DONUT_UP);
        return;
    }
    mm_.SetGameState(GS::SPLASH_UP);
    mm_.m_labelWinJPGet.Clear(mm_.m_TMPWinJPGet);
}

// The payout ends once no released ball has passed a pay-finish checker for a while.
bool PayoutSequences::PayFinished() {
    // The step that brings the countdown to 0 or below still returns false; the payout ends on the
    // next one.
    if (mm_.g_PayFinishCheckTime > 0.0f) {
        mm_.g_PayFinishCheckTime -= eng::Time::fixedDeltaTime();
        return false;
    }
    return true;
}

void PayoutSequences::ShowPayRemaining(int32_t remaining, bool clearBelowOne) {
    if (clearBelowOne && mm_.payrem < 1) mm_.m_labelWinRem.Clear(mm_.m_TMPWinRem);
    else mm_.m_labelWinRem.Show(mm_.m_TMPWinRem, "Pay:", remaining);
}

// Does nothing without a ball. The pointer is cleared after the deletion, so a later call cannot
// delete the same ball again.
void PayoutSequences::ForgetChanceBall() {
    if (!mm_.m_objJPCBall) return;
    mm_.DeleteBall(mm_.m_objJPCBall);
    mm_.m_objJPCBall = nullptr;
}

void PayoutSequences::AddToLight(eng::GameObject* light, float delta, float limit) {
    eng::Light* l = LightOf(light);
    if (!l) return;
    // The sign of delta decides whether limit is a floor or a ceiling. It is tested before the
    // change, so the result may pass it by less than one step: 119 rising by 2.5 towards 120 stops
    // at 121.5.
    if (delta < 0.0f ? l->intensity > limit : l->intensity < limit) l->intensity += delta;
}

}  // namespace game
