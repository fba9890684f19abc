// The game scene's fixed step allocates nothing once warm: the controller driving
// the real machine, and its balls put into play and taken out by their reports.
#include <gtest/gtest.h>


#include "GameSceneFixture.h"
#include "playfield/Ball.h"

#include "tests/support/AllocationCounter.h"

namespace gametest {
namespace {

class GameAllocationTest : public GameScene {
protected:
    static constexpr int kStepsBetweenSaves = 9 * 60;

    template <class Action>
    static long AllocationsOf(Action action) {
        return static_cast<long>(testsupport::AllocationsOf(action));
    }
    int32_t PendingBlue() const { return mm->g_nLeftBallCntBlue; }
};

// The controller's own step over the machine: balls, wheels, the pending-ball drop,
// the sky, the cameras and the state machine in normal play.
TEST_F(GameAllocationTest, ControllerStepsOverTheMachineAllocateNothing) {
    eng::RunSettings::SetAutoLevel(7);
    Start();
    Press("OnClickUpdateMessageBack");
    Seconds(6.0);  // warm, with pending blue balls still to drop while measured
    const int32_t before = PendingBlue();
    mm->m_nSaveTimer = 0.0f;  // the save every ten seconds writes files; it is no per-step work
    EXPECT_EQ(AllocationsOf([&] {
                  for (int i = 0; i < kStepsBetweenSaves; ++i) mm->FixedUpdate();
              }),
              0);
    EXPECT_LT(PendingBlue(), before) << "pending balls were dropped meanwhile";
}

// Balls put into play and taken out again by their zone reports, as the shooter,
// the get areas and the side exits do all through play.
TEST_F(GameAllocationTest, BallsInAndOutOfPlayAllocateNothing) {
    Start();
    Press("OnClickUpdateMessageBack");
    Seconds(2.0);
    eng::GameObject* getArea = Find("Machine/Field/GetAreaMid");
    eng::GameObject* lost = Find("Machine/Field/DeleteSideL");
    ASSERT_TRUE(getArea && lost);
    auto cycle = [&](int n) {
        for (int i = 0; i < n; ++i) {
            eng::GameObject* ball = mm->InstantBall(0.02f * static_cast<float>(i % 10), 2.0f, 0.0f, game::Ball::TYPE::Blue);
            ASSERT_NE(ball, nullptr);
            mm->NoticeBallEvent(ball->GetComponent<game::Ball>(), i % 2 ? game::Ball::EVENT::Get : game::Ball::EVENT::Delete,
                                i % 2 ? getArea : lost);
            ASSERT_FALSE(ball->activeSelf()) << "the report takes the ball out of play";
        }
    };
    cycle(20);  // warm
    const int64_t pool = ud->m_nBallPool;
    EXPECT_EQ(AllocationsOf([&] { cycle(200); }), 0);
    EXPECT_EQ(ud->m_nBallPool, pool + 100) << "every other ball was paid";
}

}  // namespace
}  // namespace gametest
