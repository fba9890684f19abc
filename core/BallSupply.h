#pragma once
// The player's ways of putting balls into play (a tap on the playfield and the
// automatic fire levels) and the drop of the pending coloured balls.
#include "core/MainManager.h"

namespace game {

class BallSupply {
public:
    explicit BallSupply(MainManager& mm) : mm_(mm) {}

    // Drop order of the pending coloured balls: all of one colour before the next.
    static constexpr std::array<Ball::TYPE, 5> kDropOrder = {Ball::TYPE::Blue, Ball::TYPE::Gold, Ball::TYPE::Black,
                                                             Ball::TYPE::Purple, Ball::TYPE::Red};
    static constexpr int32_t kDropEverySteps = 5;
    static constexpr float kDropSpread = 0.05f;  // units either side of the drop point
    static constexpr const char* kHitLayer = "HitPanel";
    static constexpr const char* kShooterTarget = "ShooterTargetPanel";
    static constexpr const char* kBallSourceTag = "BallSource";

    void AddColorBalls();
    void CheckTouch();
    void SetNextEffect(eng::GameObject* pBall);
    void OnClickAuto();
    void SelectDebugBall();
    // Sets the automatic fire level (0 off to the level limit) and the shooter's
    // interval, and shows the level.
    void SetAutoLevel(int32_t level);

private:
    bool TapsBlocked() const;
    void Shoot(float x);

    MainManager& mm_;
};

}  // namespace game
