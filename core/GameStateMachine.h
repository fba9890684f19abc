#pragma once
// The game's flow over MainManager::GAME_STATE: the entry actions of a state and
// its per-step work, for the start, normal play and the jackpot chances with their
// result animations. The payout states are PayoutSequences.
#include "core/MainManager.h"

namespace game {

class GameStateMachine {
public:
    using GS = MainManager::GAME_STATE;

    explicit GameStateMachine(MainManager& mm) : mm_(mm) {}

    void SetGameState(GS g);
    void UpdateGame();

    // The state wait: true (and the timer counted down) while it runs; false in the
    // first step in which it has run out.
    static bool Waiting(MainManager& mm);
    // Result animations go through a multiply state for Red to Gold; Blue (and any
    // other type, see BallEventRules::ResultColour) goes straight on.
    static bool NeedsMultiply(int32_t winBallType);

private:
    void Enter(GS g);
    void Step(GS g);

    void EnterNomal();
    void StepNomal();
    void EnterChance(GS g);
    void EnterResultAnim(GS g);
    void StepResultAnim(GS g);
    void EnterMultiply();
    void StepMultiply(GS g);
    void EnterJackpotAnim(GS g);
    void StepJackpotAnim();

    void ShowWinLabel();
    void CloseWinLabel();
    void CloseJackpotLogo();
    void AddWinToPendingBlue();
    void ForgetChanceBall();

    MainManager& mm_;
};

}  // namespace game
