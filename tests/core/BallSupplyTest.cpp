// The player's taps and automatic fire, and the drop of the pending coloured balls.
#include <gtest/gtest.h>

#include "CoreTestScene.h"

namespace {

using coretest::CoreScene;
using coretest::GS;
using game::Ball;
using game::MainManager;
using T = Ball::TYPE;

// Feeds pointer taps through whole engine frames and pending balls through single controller
// steps, then looks at which ball objects became active. Taps depend on the time since the last
// accepted one, on the game state, on open panels and on the pause, so tests let frames pass
// between taps that should count. Pending drops depend on a static step counter, which the drop
// tests set by hand so that the step of the first drop is known.
class BallSupplyTest : public CoreScene {
protected:
    void SetUp() override {
        CoreScene::SetUp();
        StartGame();
        ClearField();
        Frames(10);  // well past the tap interval
    }
    // Projects the object through the game camera, so that a tap at this pixel points back at the
    // object.
    eng::Vec2 ScreenPointOf(const eng::GameObject* o) const {
        const eng::Vec3 p = camera->WorldToScreenPoint(o->transform().position());
        return {p.x, p.y};
    }
    // One frame in which the primary pointer goes down at `pixel`.
    void TapAt(const eng::Vec2& pixel) {
        engine->pointer().downThisFrame = true;
        engine->pointer().position = pixel;
        engine->StepFrame();
    }
    void TapTarget() { TapAt(ScreenPointOf(targetPanel)); }
    // Ball types in the order they came into play during `frames` frames.
    std::vector<T> DropsDuring(int frames) {
        std::vector<T> order;
        std::vector<bool> seen(mm->m_ListBallObj.size(), false);
        for (size_t i = 0; i < seen.size(); ++i) seen[i] = mm->m_ListBallObj[i]->activeSelf();
        for (int f = 0; f < frames; ++f) {
            mm->FixedUpdate();
            for (size_t i = 0; i < seen.size(); ++i) {
                if (!seen[i] && mm->m_ListBallObj[i]->activeSelf()) order.push_back(mm->m_ListBall[i]->m_Type);
                seen[i] = mm->m_ListBallObj[i]->activeSelf();
            }
        }
        return order;
    }
};

TEST_F(BallSupplyTest, TapOnTheTargetFiresEvenWithAnEmptyPool) {
    ud->m_nBallPool = 0;
    const int64_t shot = ud->m_nInBallTotal;
    TapTarget();
    EXPECT_EQ(ActiveBalls(), 1) << "the shot is fired";
    EXPECT_EQ(ud->m_nBallPool, 0) << "the pool never goes below 0";
    EXPECT_EQ(ud->m_nInBallTotal, shot + 1);

    ud->m_nBallPool = 1234;
    // Lets the tap interval run out; otherwise the second shot would be ignored and the pool would
    // stay at 1234.
    Frames(5);
    TapTarget();
    EXPECT_EQ(ud->m_nBallPool, 1233);
    EXPECT_EQ(ballPoolText->text, "０００００００１２３３");
}

// At 60 frames a second the interval lies above three frames and at most at four. Had the ignored
// tap restarted it, the last tap would come only one frame later and be refused.
TEST_F(BallSupplyTest, TapsCloserThanTheIntervalAreIgnoredWithoutRestartingIt) {
    const int64_t pool = ud->m_nBallPool;
    TapTarget();    // accepted
    Frames(2);
    TapTarget();    // 0.05 s later: ignored
    EXPECT_EQ(pool - ud->m_nBallPool, 1);
    TapTarget();    // 0.067 s after the first: the ignored tap did not restart the interval
    EXPECT_EQ(pool - ud->m_nBallPool, 2);
}

TEST_F(BallSupplyTest, TapThatMeetsNothingStillRestartsTheInterval) {
    const int64_t pool = ud->m_nBallPool;
    TapAt({1.0f, 1.0f});
    EXPECT_LT(mm->g_TapTime, 0.02f);
    Frames(2);
    // This tap comes three frames, 0.05 s, after the miss, which is still inside the new interval.
    TapTarget();
    EXPECT_EQ(ud->m_nBallPool, pool) << "the tap that met nothing began a new interval";
}

TEST_F(BallSupplyTest, TapsOnlyShootInNormalPlayButClickSourcesAnswerInEveryState) {
    mm->SetGameState(GS::JPC);
    const int64_t pool = ud->m_nBallPool;
    TapTarget();
    EXPECT_EQ(ActiveBalls(), 0);
    EXPECT_EQ(ud->m_nBallPool, pool);
    Frames(5);
    TapAt(ScreenPointOf(clickSource));
    EXPECT_EQ(ActiveBalls(), 1) << "a click-mode source gives a ball whatever the state";
}

TEST_F(BallSupplyTest, OpenPanelsSwallowTapsWhole) {
    for (eng::GameObject* p : {mm->m_objPanelMenu, mm->m_objPanelJPRanking, mm->m_objPanelJPResult}) {
        SCOPED_TRACE(p->name());
        p->SetActive(true);
        const float before = mm->g_TapTime;
        TapTarget();
        EXPECT_EQ(ActiveBalls(), 0);
        EXPECT_GT(mm->g_TapTime, before) << "an ignored tap leaves the interval running";
        p->SetActive(false);
    }
}

TEST_F(BallSupplyTest, PausedGameTakesNoTap) {
    mm->SetPause();
    TapTarget();
    // SetPause toggles, so this second call resumes the game. The frame after it shows that the
    // tap was not kept for later.
    mm->SetPause();
    Frames(1);
    EXPECT_EQ(ActiveBalls(), 0);
}

TEST_F(BallSupplyTest, AutomaticFireButtonCyclesThroughTheLevels) {
    // Level 0 is the last entry: the eighth press gives 8 % 8 = 0, with interval 0.
    const int32_t intervals[] = {50, 40, 30, 20, 16, 14, 12, 0};
    for (int press = 1; press <= 8; ++press) {
        mm->OnClickAuto();
        EXPECT_EQ(mm->g_AutoLevel, press % 8);
        EXPECT_FLOAT_EQ(shooter->nAutoGenInterval, static_cast<float>(intervals[press - 1]));
        EXPECT_EQ(TextOf(mm->m_TMPAutoLevel), "Auto" + std::to_string(press % 8));
    }
}

TEST_F(BallSupplyTest, DebugBallCyclesTheFiveColours) {
    const char* names[] = {"Red", "Purple", "Black", "Gold", "Blue"};
    for (int press = 0; press < 5; ++press) {
        mm->SelectDebugBall();
        EXPECT_EQ(TextOf(mm->textSelectedBall), names[press]);
        EXPECT_EQ(shooter->ballType, static_cast<T>((press + 1) % 5));
    }
    // The sixth press moves on from Blue to Red, and the debug chance source takes over that
    // colour for its single ball.
    mm->SelectDebugBall();
    mm->GoDebugJPC();
    EXPECT_EQ(Part<game::BallSource>(mm->JPCBallSource).genLimit, 1);
    EXPECT_EQ(Part<game::BallSource>(mm->JPCBallSource).ballType, T::Red);
    EXPECT_TRUE(Shown(mm->m_objLotBlock));
    EXPECT_EQ(mm->m_nGameState, GS::Nomal) << "the ball, not the button, starts the chance";
}

TEST_F(BallSupplyTest, PendingBallsDropOneColourAfterAnotherEveryFifthStep) {
    mm->g_nLeftBallCntBlue = 3;
    mm->g_nLeftBallCntGold = 2;
    mm->g_nLeftBallCntRed = 1;
    // A drop falls on multiples of 5. The next step counts 5 and drops, 6 to 9 do not, and the
    // following 25 steps count 10 to 34 with drops at 10, 15, 20, 25 and 30. A colour is used up
    // before the next begins: blue, then gold, then red.
    MainManager::g_nIntCounter = 4;  // the next step drops
    const std::vector<T> first = DropsDuring(1);
    EXPECT_EQ(first, std::vector<T>{T::Blue});
    EXPECT_EQ(DropsDuring(4).size(), 0u) << "one ball every fifth step";
    EXPECT_EQ(DropsDuring(25), (std::vector<T>{T::Blue, T::Blue, T::Gold, T::Gold, T::Red}));
    EXPECT_EQ(mm->g_nLeftBallCntBlue + mm->g_nLeftBallCntGold + mm->g_nLeftBallCntRed, 0);
    for (size_t i = 0; i < mm->m_ListBallObj.size(); ++i) {
        if (!mm->m_ListBallObj[i]->activeSelf()) continue;
        const eng::Vec3 p = mm->m_ListBallObj[i]->transform().position();
        EXPECT_NEAR(p.x, -2.85f, 0.05f + 1e-4f);
        EXPECT_NEAR(p.z, -0.76f, 0.05f + 1e-4f);
    }
}

// The counter returns to 0 after 100000. Both numbers are multiples of 5, so two neighbouring
// steps drop a ball.
TEST_F(BallSupplyTest, AtTheCounterWrapTwoBallsDropInConsecutiveSteps) {
    mm->g_nLeftBallCntPurple = 5;
    MainManager::g_nIntCounter = 99999;
    EXPECT_EQ(DropsDuring(1).size(), 1u);  // 100000
    EXPECT_EQ(DropsDuring(1).size(), 1u);  // 0
    EXPECT_EQ(DropsDuring(1).size(), 0u);  // 1
}

TEST_F(BallSupplyTest, WithEveryBallInPlayPendingBallsAreStillCountedOff) {
    for (eng::GameObject* o : mm->m_ListBallObj) o->SetActive(true);
    mm->g_nLeftBallCntBlack = 3;
    MainManager::g_nIntCounter = 0;
    // Fifteen steps from 0 pass 5, 10 and 15, which is just enough to count off three balls.
    for (int i = 0; i < 15; ++i) mm->FixedUpdate();
    EXPECT_EQ(mm->g_nLeftBallCntBlack, 0) << "a pending ball without a free object is gone";
}

TEST_F(BallSupplyTest, ReusedBallKeepsItsOwnSurfaceOnlyWhileItKeepsItsType) {
    Ball* ball = NewBall(T::Blue);
    auto& collider = Part<eng::SphereCollider>(&ball->gameObject());
    eng::GameObject* exit = Zone("ball_lift_exit");
    // The exit zone changes the friction on this collider's own material. Reuse with the same type
    // skips the surface setup and keeps that change; a new type puts the shared material back.
    ball->EnterZone(*exit);
    ASSERT_FLOAT_EQ(collider.material().dynamicFriction, 0.001f);
    mm->DeleteBall(&ball->gameObject());
    EXPECT_EQ(NewBall(T::Blue), ball) << "the lowest free ball object is used first";
    EXPECT_FLOAT_EQ(collider.material().dynamicFriction, 0.001f);
    mm->DeleteBall(&ball->gameObject());
    EXPECT_EQ(NewBall(T::Red), ball);
    EXPECT_EQ(collider.sharedMaterial(), mm->m_BallPhysicsMaterial);
    EXPECT_EQ(Part<eng::MeshRenderer>(&ball->gameObject()).sharedMaterial(), mm->m_BallMaterials[1]);
    EXPECT_FALSE(ball->isStopped);
}

}  // namespace
