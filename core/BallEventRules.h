#pragma once
// What a ball event means: get areas pay into the ball pool, colour holes owe the
// field coloured balls, lost balls grow the three jackpots, chance holes start a
// jackpot chance and result holes fix its win and move the game state on.
#include <cstdint>

#include "core/MainManager.h"

namespace game {

class BallEventRules {
public:
    explicit BallEventRules(MainManager& mm) : mm_(mm) {}

    void Notice(Ball& ball, Ball::EVENT e, eng::GameObject* zone);

    // Balls paid per ball of a type: 1 to 5 for Blue to Gold, 0 for any other type.
    static int32_t Multiplier(Ball::TYPE type);
    static int32_t Multiplier(int32_t type) { return Multiplier(static_cast<Ball::TYPE>(type)); }
    // The colour a result is recorded, shown and multiplied with. The chance wheels
    // only expect Blue to Gold; any other type counts as Blue, so that a stray ball
    // still finishes its result instead of leaving the game in the animation.
    static Ball::TYPE ResultColour(Ball::TYPE type);

    // Every lost ball adds to the jackpots' hundredths and carries full balls.
    void GrowJackpots();
    void UpdateJPWinLabel();
    void MultiplyWin();

    // The states in which a chance ball runs through the chance wheels.
    static bool ChanceRunning(MainManager::GAME_STATE g);

private:
    void OnColourHole(Ball& ball, const eng::GameObject* zone, bool secondWheel);
    void OnChance(Ball& ball, Ball::EVENT e, eng::GameObject* zone);
    void OnSecondWheelChanceHole(Ball& ball);
    // A hole of the chance wheels that carries a chance on or fixes its result.
    static bool IsChanceHole(Ball::EVENT e, const eng::GameObject& zone);
    // A ball that reaches a chance hole while another chance or a payout runs.
    void PaySecondBall(Ball& ball);
    void OnGet(Ball& ball, int32_t times);

    void Stop(Ball& ball);
    void Record(Ball& ball, int32_t winType);
    void Vibrate();
    void ColourEnding(Ball& ball);
    void ShowColourWord(Ball& ball);
    void ShowWord(size_t index, const Ball& ball);
    void PlaySE(int32_t no);

    MainManager& mm_;
};

}  // namespace game
