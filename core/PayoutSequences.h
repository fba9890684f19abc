#pragma once
// The two payouts of a chance win: the donut payout (fixed wins, with the player's
// push) and the splash payout (jackpots and the 1000 and 2000 wins), both released
// as real balls by ball sources, and the jackpot result that follows a splash.
#include "core/MainManager.h"

namespace game {

class BallSource;

class PayoutSequences {
public:
    using GS = MainManager::GAME_STATE;

    explicit PayoutSequences(MainManager& mm) : mm_(mm) {}

    // True when `g` is a payout state (and its entry actions or step were run).
    bool Enter(GS g);
    bool Step(GS g);

    // Balls the sources of a device still have to release: the sum of the counts
    // that are 1 or more.
    static int32_t ReleaseCount(const std::vector<eng::GameObject*>& sources);
    // Spreads `win` over the sources, at most `perSourceLimit` each when that is 1 or
    // more; the remainder of the even split goes to the third source. Answers the
    // balls given out.
    static int32_t SplitWin(const std::vector<eng::GameObject*>& sources, int32_t win);

private:
    void EnterGoDevice(bool splash);
    void StepDonutGen();
    void StepPay(bool splash);
    bool PayFinished();
    void ForgetChanceBall();
    void ShowPayRemaining(int32_t remaining, bool clearBelowOne);
    static void AddToLight(eng::GameObject* light, float delta, float limit);

    MainManager& mm_;
};

}  // namespace game
