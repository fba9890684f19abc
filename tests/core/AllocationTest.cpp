// The controller's fixed step allocates nothing once warm: the loop over the balls
// and wheels, the pending-ball drop without a free ball, and the texts it refreshes.
#include <gtest/gtest.h>


#include "CoreTestScene.h"

#include "tests/support/AllocationCounter.h"

namespace {

using coretest::CoreScene;
using coretest::GS;
using game::Ball;

// Puts 40 balls of five types on the field, drives the controller through its steps or its label
// updates, and counts the allocations made inside a lambda. The work under test runs a few times
// uncounted first, so that buffers which grow on first use have already grown. The counted pass
// must then report zero. Two tests also read the labels afterwards, which proves that the texts
// were really rewritten.
class AllocationTest : public CoreScene {
protected:
    void SetUp() override {
        CoreScene::SetUp();
        StartGame();
        ClearField();
        for (int i = 0; i < 40; ++i) NewBall(static_cast<Ball::TYPE>(i % 5), {0.1f * i, 10.0f, 0.0f});
        mm->m_nSaveTimer = 0.0f;
    }
    template <class Action>
    long AllocationsOf(Action action) {
        return static_cast<long>(testsupport::AllocationsOf(action));
    }
};

TEST_F(AllocationTest, NormalPlayStepsAllocateNothing) {
    for (int i = 0; i < 10; ++i) mm->FixedUpdate();  // warm
    EXPECT_EQ(AllocationsOf([&] {
                  for (int i = 0; i < 300; ++i) mm->FixedUpdate();
              }),
              0);
}

TEST_F(AllocationTest, RefreshedTextsAllocateNothingOnceTheyHeldTheirLongestText) {
    auto refresh = [&](int64_t pool, int32_t jackpot, int32_t remaining, int64_t gained) {
        ud->m_nBallPool = pool;
        panel->UpdateTextBallPool();
        ud->m_nWinJP = jackpot;
        ud->m_nWinJPUpCnt = static_cast<int32_t>(gained % 100);
        mm->UpdateJPWinLabel();
        mm->m_labelWinRem.Show(mm->m_TMPWinRem, "Pay:", remaining);
        mm->m_labelWinJPGet.Show(mm->m_TMPWinJPGet, "Get:", gained);
    };
    // Eleven digits fill the pool text. Growth has to happen in this uncounted call, because the
    // shorter texts below then fit the space already held.
    refresh(99999999999, 99999, 99999, 999999);  // the longest texts first
    EXPECT_EQ(AllocationsOf([&] {
                  for (int i = 0; i < 200; ++i) refresh(1000 + i, 500 + i, 2000 - i, i);
              }),
              0);
    EXPECT_EQ(TextOf(mm->m_TMPWinRem), "Pay:1801");
    EXPECT_EQ(TextOf(mm->m_TMPWinJPGet), "Get:199");
    // The last call has i = 199: jackpot 500 + 199 = 699 and counter 99. Only the counter's tens
    // digit is shown, cut and not rounded.
    EXPECT_EQ(TextOf(mm->m_TMPWinJP), "699.9");
}

TEST_F(AllocationTest, PayoutStepsAllocateNothing) {
    mm->m_nGameState = GS::SPLASH_PAY;  // as if entered: only the per-step work runs
    mm->m_nPlayerState = game::MainManager::PLAYER_STATE::Game;
    // Five splash sources with 7 balls each give the 35 expected at the end.
    for (eng::GameObject* s : mm->m_objSplashWinSource) Part<game::BallSource>(s).genLimit = 7;
    mm->g_PayFinishCheckTime = 100.0f;
    for (int i = 0; i < 3; ++i) mm->FixedUpdate();
    EXPECT_EQ(AllocationsOf([&] {
                  for (int i = 0; i < 100; ++i) {
                      // A changing gain forces a new text in each counted step.
                      mm->JPWinGet += 1;
                      mm->FixedUpdate();
                  }
              }),
              0);
    EXPECT_EQ(TextOf(mm->m_TMPWinRem), "Pay:35");
}

}  // namespace
