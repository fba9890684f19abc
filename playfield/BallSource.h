#pragma once
// A point in the machine that puts balls of one type into play: one per interval up
// to a count (payout devices), one per tap on the source, or on demand. A payout's
// interval ball waits while the machine has no room for it.
#include <cstdint>

#include "engine/Object.h"
#include "playfield/Ball.h"

namespace game {

class MainManager;

class BallSource : public eng::ComponentOf<BallSource> {
public:
    static constexpr const char* kTypeName = "BallSource";
    static void Describe(eng::Fields<BallSource>& f);

    enum class Mode : int32_t { interval = 0, click = 1 };

    static MainManager* mm;  // supplies the ball objects

    float genInterval = 0.0f;  // sixtieths of a second between interval balls
    // Interval balls still to come; -1 means one more, then the source stands at -2.
    int32_t genLimit = -1;
    float time = 0.0f;  // sixtieths of a second since the last interval ball
    eng::GameObject* g = nullptr;  // the ball generated last, none when none was free
    Ball::TYPE ballType = Ball::TYPE::Blue;
    Mode _mode = Mode::interval;
    // Interval balls released so far (read by the headless runner), and how long the
    // next one has waited for room, seconds.
    int64_t m_released = 0;
    float m_waited = 0.0f;

    void Update() override;
    // One ball now, in either mode; pushes the next interval ball one interval away.
    void InstBall();

private:
    bool HasRoom() const;
    eng::GameObject* Generate();
};

}  // namespace game
