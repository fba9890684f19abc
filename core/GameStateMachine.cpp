/*
 * Runs the game's states: UpdateGame calls Step for the current state each time, and SetGameState
 * switches state and runs the new one's entry work through Enter. PayoutSequences is offered both
 * calls first, and the switches here handle what it declines. Timed states share one wait counter,
 * set on entry and run down by Waiting in the step. A chance ends in a keep, which returns to
 * normal play and adds its win to the pending blue balls, in a win, which goes on to GO_DONUT, or
 * in a jackpot, which goes on to GO_SPLASH; a multiplier of 2 or more puts a multiply state in
 * between.
 */
#include "core/GameStateMachine.h"

#include <algorithm>
#include <cstdint>

#include "core/BallEventRules.h"
#include "core/Constants.h"
#include "core/Saturating.h"
#include "core/PayoutSequences.h"
#include "core/StageSequences.h"
#include "engine/Engine.h"
#include "engine/components/Text.h"
#include "menus/PanelBallPusher.h"
#include "overlays/PanelJPLabel.h"
#include "overlays/PanelWinLabel.h"
#include "overlays/UIAnimationManager.h"
#include "presentation/MainCamera.h"
#include "presentation/SoundManager.h"

namespace game {

namespace V = Constants::Value;
namespace BGM = Constants::Sound::BGM;
namespace SE = Constants::Sound::SE;
using Group = StageSequences::WheelGroup;
using View = MainCamera::TargetPosState;

namespace {

constexpr float kNomalFadeIn = 3.0f;      // seconds
constexpr float kChanceFadeIn = 1.0f;     // seconds
constexpr float kSJPCFadeIn = 0.3f;       // seconds
constexpr float kSJPCUpBGMSpeed = 1.05f;  // music speed of the second SJPC step
constexpr float kEXJPCBGMSpeed = 1.08f;   // the SJPC music goes on faster in the EXJPC

int32_t ViewOf(View v) { return static_cast<int32_t>(v); }

}  // namespace

// The step that uses up the counter still answers true: with 0.01 left and a step of 0.02 it falls
// to -0.01, and only the next call answers false.
bool GameStateMachine::Waiting(MainManager& mm) {
    if (mm.m_nStateChangeWaitCounter > 0.0f) {
        mm.m_nStateChangeWaitCounter -= eng::Time::fixedDeltaTime();
        return true;
    }
    return false;
}

// A multiplier of 1 would leave the win unchanged, so only 2 and up get the multiply state.
bool GameStateMachine::NeedsMultiply(int32_t winBallType) {
    return BallEventRules::Multiplier(winBallType) >= 2;
}

void GameStateMachine::SetGameState(GS g) {
    // Asking for the current state does nothing, so its entry work is not run a second time.
    if (g == mm_.m_nGameState) return;
    // The push button belongs to DONUT_READY alone.
    if (mm_.m_nGameState == GS::DONUT_READY) StageSequences::Show(mm_.m_objBtnDonutPush, false);
    // Stored before Enter because entry work may itself change state, as EnterJackpotAnim does
    // without a ball; storing it afterwards would overwrite that newer state.
    mm_.m_nGameState = g;
    if (const auto i = static_cast<size_t>(g); i < mm_.m_statesEntered.size()) ++mm_.m_statesEntered[i];
    if (mm_.m_PanelBallPusher && mm_.m_PanelBallPusher->m_TextDebug)
        mm_.m_PanelBallPusher->m_TextDebug->text.assign(MainManager::GameStateName(g));
    Enter(g);
    // Comes after Enter so that it works from the state the entry work left behind, including one
    // set by a nested call.
    StageSequences(mm_).SetJPCAnim();
}

void GameStateMachine::UpdateGame() {
    // A pause also holds the camera update and the wait counter, since the counter is run down
    // from within Step.
    if (mm_.m_nPause) return;
    if (mm_._mainCamera) mm_._mainCamera->MyUpdate();
    Step(mm_.m_nGameState);
}

// ---- dispatch -----------------------------------------------------------------

void GameStateMachine::Enter(GS g) {
    // A true answer means the payout side has dealt with the state, and the switch is skipped.
    if (PayoutSequences(mm_).Enter(g)) return;
    switch (g) {
    case GS::Nomal: EnterNomal(); break;
    case GS::JPC:
    case GS::SJPC:
    case GS::SJPC_UP:
    case GS::EXJPC: EnterChance(g); break;
    case GS::JPC_KEEP_ANIM:
    case GS::JPC_WIN_ANIM: EnterResultAnim(g); break;
    case GS::JPC_KEEP_MULTIPLY:
    case GS::JPC_WIN_MULTIPLY:
    case GS::JPC_JP_MULTIPLY: EnterMultiply(); break;
    case GS::JPC_JP_ANIM:
    case GS::SJPC_SJP_ANIM:
    case GS::EXJPC_EXJP_ANIM: EnterJackpotAnim(g); break;
    case GS::GO_NOMAL:
        mm_.m_nStateChangeWaitCounter = V::GoCameraNomalTime;
        mm_.GoCameraNomal();
        break;
    default: break;
    }
}

void GameStateMachine::Step(GS g) {
    if (PayoutSequences(mm_).Step(g)) return;
    switch (g) {
    case GS::Init:
        // The flag is left set here on purpose of EnterNomal, which reads it to tell the first
        // normal play from later ones and then clears it.
        if (!mm_.m_nIsLoaded) return;
        mm_.UpdateGameInit();
        SetGameState(GS::Nomal);
        break;
    case GS::Nomal: StepNomal(); break;
    case GS::JPC_KEEP_ANIM:
    case GS::JPC_WIN_ANIM: StepResultAnim(g); break;
    case GS::JPC_KEEP_MULTIPLY:
    case GS::JPC_WIN_MULTIPLY:
    case GS::JPC_JP_MULTIPLY: StepMultiply(g); break;
    case GS::JPC_JP_ANIM:
    case GS::SJPC_SJP_ANIM:
    case GS::EXJPC_EXJP_ANIM: StepJackpotAnim(); break;
    case GS::GO_NOMAL:
        // Holds the state for the 1.6 seconds set on entry, while the camera returns to the normal
        // view.
        if (Waiting(mm_)) return;
        SetGameState(GS::Nomal);
        StageSequences::Show(mm_.m_objLotBlock, false);
        break;
    default: break;
    }
}

// ---- normal play ----------------------------------------------------------------

void GameStateMachine::EnterNomal() {
    // The first normal play after start-up has nothing new to save.
    if (mm_.m_nIsLoaded) mm_.m_nIsLoaded = false;
    else mm_.SavePlayData();
    mm_.m_labelWinJPGet.Clear(mm_.m_TMPWinJPGet);
    StageSequences::Show(mm_.m_objBtnShowHiScore, true);
    StageSequences::Show(mm_.m_objBtnTweet, true);
    mm_.CheckDayChange();
    if (SoundManager* sound = mm_.m_SoundManager) {
        sound->setFadeIn(kNomalFadeIn);
        sound->playBGM(BGM::NOMAL, true);
    }
    StageSequences stage(mm_);
    StageSequences::Show(mm_.m_objLotBlock, false);
    stage.ShowOnlyViews(mm_.m_objCameraLCB, mm_.m_objCameraLot2);
    StageSequences::Show(mm_.m_objLightAll, true);
    stage.ShowCameraBoardForJPFinish();
    // The ball that won the chance is kept until here because the jackpot entry still reads its
    // colour.
    ForgetChanceBall();
    stage.SetPayFinishCheckGates(false, false);
    stage.SetPayFinishCheckGates(true, false);
    // Restarts what a chance stopped on its way: Feed in JPC, the JPC group in SJPC, Step in EXJPC
    // or a keep, and Chance in a win or jackpot.
    stage.SetWheelGroupMoving(Group::All, true);
    StageSequences::SendMover(mm_.lot1RailRotate, false);
    StageSequences::SendMover(mm_.lot1RailMove, false);
    stage.SetKuruunSpd(Constants::Objname::Kuruun::BallLift, 0.0f, V::Kuruunspd::Lift, 0.0f);
    stage.SetKuruunSpd(Constants::Objname::Kuruun::LiftGate, 0.0f, V::Kuruunspd::LiftGate, 0.0f);
    // Needed although GO_NOMAL has already sent the camera back, because Init and a jackpot
    // without a ball enter this state directly.
    mm_.GoCameraNomal();
}

void GameStateMachine::StepNomal() {
    // The timer gains time only in normal play. The step that brings it to 10 seconds just adds;
    // the following one saves and starts again from 0.
    if (mm_.m_nSaveTimer < V::SaveInterval) {
        mm_.m_nSaveTimer += eng::Time::fixedDeltaTime();
        return;
    }
    mm_.m_nSaveTimer = 0.0f;
    mm_.SavePlayData();
}

// ---- chances ----------------------------------------------------------------------

void GameStateMachine::EnterChance(GS g) {
    StageSequences stage(mm_);
    SoundManager* sound = mm_.m_SoundManager;
    // SJPC_UP is the second step of a chance already running, so the buttons are left as they are
    // and the starting sound is not repeated.
    if (g != GS::SJPC_UP) {
        StageSequences::Show(mm_.m_objBtnShowHiScore, false);
        StageSequences::Show(mm_.m_objBtnTweet, false);
        if (sound) sound->playSE(SE::GO_JPC);
    }
    switch (g) {
    case GS::JPC:
        if (sound) {
            sound->setFadeIn(kChanceFadeIn);
            sound->playBGM(BGM::JPC, true);
            // Puts the speed back to normal, since an earlier chance may have left it at 1.05 or
            // 1.08.
            sound->changeBGMSpd(1.0f);
        }
        stage.GoCamera(ViewOf(View::jpc));
        stage.ShowOnlyViews(mm_.m_objCameraJPC, mm_.m_objCameraJPCBall);
        StageSequences::Show(mm_.m_objLotBlock, true);
        stage.SetWheelGroupMoving(Group::Feed, false);
        break;
    case GS::SJPC:
        if (sound) {
            sound->setFadeIn(kSJPCFadeIn);
            sound->playBGM(BGM::SJPC, true);
            sound->changeBGMSpd(1.0f);
        }
        stage.GoCamera(ViewOf(View::sjpc));
        stage.ShowOnlyViews(mm_.m_objCameraSJPC1, mm_.m_objCameraJPCBall);
        stage.SetWheelGroupMoving(Group::JPC, false);
        break;
    case GS::SJPC_UP:
        stage.GoCamera(ViewOf(View::sjpc));
        stage.ShowOnlyViews(mm_.m_objCameraSJPC2, mm_.m_objCameraJPCBall);
        if (sound) sound->changeBGMSpd(kSJPCUpBGMSpeed);
        break;
    case GS::EXJPC:
        // Changes only the speed and starts no track, so the music already playing carries on.
        if (sound) sound->changeBGMSpd(kEXJPCBGMSpeed);
        stage.GoCamera(ViewOf(View::exjpc));
        stage.ShowOnlyViews(mm_.m_objCameraEXJPC, mm_.m_objCameraJPCBall);
        stage.SetWheelGroupMoving(Group::Step, false);
        break;
    default: break;
    }
}

// ---- results ------------------------------------------------------------------------

void GameStateMachine::EnterResultAnim(GS g) {
    SoundManager* sound = mm_.m_SoundManager;
    StageSequences stage(mm_);
    if (g == GS::JPC_KEEP_ANIM) {
        if (sound) {
            sound->playSE(SE::GO_JPC_BLOCK);
            sound->setFadeOut(V::GoCameraNomalTime);
        }
        // Set before ShowWinLabel so that the label already has it when it is shown.
        if (mm_.m_PanelWinLabel) mm_.m_PanelWinLabel->isBlock = true;
        ShowWinLabel();
        // Two seconds, slightly longer than the 1.6 second music fade started above.
        mm_.m_nStateChangeWaitCounter = V::JPCBlockAnimTime;
        stage.SetWheelGroupMoving(Group::Step, false);
        return;
    }
    if (sound) sound->playSE(SE::GO_JPC_WIN);
    ShowWinLabel();
    mm_.m_nStateChangeWaitCounter = V::JPCWinAnimTime;
    stage.SetWheelGroupMoving(Group::Chance, false);
}

void GameStateMachine::StepResultAnim(GS g) {
    if (Waiting(mm_)) return;
    const bool keep = g == GS::JPC_KEEP_ANIM;
    // The label is left open on this path, because EnterMultiply takes it over and gives it a new
    // lifetime.
    if (NeedsMultiply(mm_.WinBallType)) {
        SetGameState(keep ? GS::JPC_KEEP_MULTIPLY : GS::JPC_WIN_MULTIPLY);
        return;
    }
    SetGameState(keep ? GS::GO_NOMAL : GS::GO_DONUT);
    CloseWinLabel();
    // A keep has no payout state of its own; its win joins the pending blue count instead.
    if (keep) AddWinToPendingBlue();
}

void GameStateMachine::EnterMultiply() {
    // Replaces the unlimited lifetime from ShowWinLabel with 5 seconds, the same length as the
    // wait set for this state.
    if (mm_.m_PanelWinLabel) mm_.m_PanelWinLabel->lifeTime = V::JPCWinAnimTime;
    mm_.m_nStateChangeWaitCounter = V::JPCWinAnimTime;
    if (UIAnimationManager* anim = mm_.m_UIAnimationManager) {
        anim->SetScoreUpEffect(1.0f);
        // The animation index is one below WinBallType: a value of 2 starts animation 1.
        anim->StartAni(mm_.WinBallType - 1);
    }
}

void GameStateMachine::StepMultiply(GS g) {
    if (Waiting(mm_)) return;
    switch (g) {
    case GS::JPC_KEEP_MULTIPLY:
        SetGameState(GS::GO_NOMAL);
        AddWinToPendingBlue();
        break;
    case GS::JPC_WIN_MULTIPLY:
        SetGameState(GS::GO_DONUT);
        CloseWinLabel();
        break;
    // Stands for JPC_JP_MULTIPLY, where the jackpot animations of all three kinds lead. It ends
    // just as StepJackpotAnim does without a multiplier, so the two endings need to be changed
    // together.
    default:
        SetGameState(GS::GO_SPLASH);
        mm_.ResetJPCWall();
        CloseWinLabel();
        CloseJackpotLogo();
        break;
    }
}

void GameStateMachine::EnterJackpotAnim(GS g) {
    // The ball's colour is read further down, so without a ball the jackpot is dropped and normal
    // play resumes.
    if (!mm_.m_objJPCBall) {
        SetGameState(GS::Nomal);
        return;
    }
    SoundManager* sound = mm_.m_SoundManager;
    if (sound) sound->setFadeIn(kChanceFadeIn);
    // A JPC jackpot may carry a fixed win of 1000 or 2000. It then gets the sound and the win
    // label, but not the jackpot music, the logo or the darkened stage.
    const bool fixedWin =
        g == GS::JPC_JP_ANIM && (mm_.JPWinType == V::WinType::WIN1000 || mm_.JPWinType == V::WinType::WIN2000);
    const int32_t se = g == GS::JPC_JP_ANIM ? SE::GO_JPC_JP : g == GS::SJPC_SJP_ANIM ? SE::GO_SJPC_SJP : SE::GO_EXJPC_EXJP;
    if (fixedWin) {
        if (sound) sound->playSE(se);
    } else {
        if (sound) {
            sound->playBGM(BGM::JPWinAni, true);
            sound->playSE(se);
        }
        const int32_t logo = g == GS::JPC_JP_ANIM ? 0 : g == GS::SJPC_SJP_ANIM ? 1 : 2;
        // An object without a Ball component is treated as Blue.
        const Ball* ball = mm_.m_objJPCBall->GetComponent<Ball>();
        const Ball::TYPE colour = BallEventRules::ResultColour(ball ? ball->m_Type : Ball::TYPE::Blue);
        if (mm_.m_PanelJPLabel)
            mm_.m_PanelJPLabel->ShowWin(static_cast<int32_t>(colour), logo, V::JPCWinLabelShowTimeUnlimited);
        // The light stays off until EnterNomal shows it again, unless a step in between does so.
        StageSequences::Show(mm_.m_objLightAll, false);
    }
    ShowWinLabel();
    // 8 seconds for the EXJP and 5 for the other two.
    mm_.m_nStateChangeWaitCounter = g == GS::EXJPC_EXJP_ANIM ? V::EXJPWinAnimTime : V::JPCWinAnimTime;
    StageSequences(mm_).SetWheelGroupMoving(Group::Chance, false);
}

void GameStateMachine::StepJackpotAnim() {
    if (Waiting(mm_)) return;
    if (NeedsMultiply(mm_.WinBallType)) {
        SetGameState(GS::JPC_JP_MULTIPLY);
        return;
    }
    SetGameState(GS::GO_SPLASH);
    mm_.ResetJPCWall();
    CloseWinLabel();
    CloseJackpotLogo();
}

// ---- shared steps -------------------------------------------------------------------

void GameStateMachine::ShowWinLabel() {
    // The unlimited time keeps the label up across the state's wait, so each path out has to end
    // it through CloseWinLabel or EnterMultiply.
    if (mm_.m_PanelWinLabel) mm_.m_PanelWinLabel->ShowWin(mm_.g_nJPCWin, V::JPCWinLabelShowTimeUnlimited);
}

void GameStateMachine::CloseWinLabel() {
    if (mm_.m_PanelWinLabel) mm_.m_PanelWinLabel->lifeTime = 0.0f;
}

void GameStateMachine::CloseJackpotLogo() {
    if (mm_.m_PanelJPLabel) mm_.m_PanelJPLabel->lifeTime = 0.0f;
}

void GameStateMachine::AddWinToPendingBlue() {
    mm_.g_nLeftBallCntBlue = Saturating::Add(mm_.g_nLeftBallCntBlue, mm_.g_nJPCWin);
}

void GameStateMachine::ForgetChanceBall() {
    if (!mm_.m_objJPCBall) return;
    mm_.DeleteBall(mm_.m_objJPCBall);
    // Cleared along with the deletion, because EnterJackpotAnim tests this pointer and would
    // otherwise go on to read a ball that was given up.
    mm_.m_objJPCBall = nullptr;
}

}  // namespace game
