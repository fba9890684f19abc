/*
 * Tests the two ways a ball enters play: from a source that gives balls by interval or on demand,
 * and from a shooter that fires them at a target. Both draw on the inactive objects in
 * mm->m_ListBallObj, so that pool is filled before the engine is stepped, at sixty steps per
 * second. The source tests note the frames at which the number of active pooled balls rises. The
 * shooter tests read the ball's velocity one step after the shot, because the shot's force only
 * shows once a physics step has run.
 */
#include <cmath>
#include <vector>

#include "PlayfieldTestSupport.h"
#include "data/UserDataManager.h"
#include "playfield/BallSource.h"
#include "playfield/Shooter.h"

namespace {

using game::Ball;
using game::BallSource;
using game::Shooter;
using playfield_test::PlayfieldTest;

// Watches the pool from outside, so the frames asserted depend on when balls really become active
// and not on the source's own counters.
class BallSourceTest : public PlayfieldTest {
protected:
    // The fields are set before the next StepFrame, so the source starts with them in place. An
    // interval of 8 gives its first ball on the ninth frame, since the counted time has to go past
    // 8 sixtieths of a second.
    BallSource& MakeSource(float interval, int32_t limit, BallSource::Mode mode = BallSource::Mode::interval) {
        eng::GameObject& o = scene().CreateObject("Source");
        o.transform().SetPosition({0.3f, 1.0f, -0.5f});
        BallSource& s = o.AddComponent<BallSource>();
        s.genInterval = interval;
        s.genLimit = limit;
        s._mode = mode;
        s.ballType = Ball::TYPE::Gold;
        return s;
    }
    // Frame numbers (from 1) at which a ball came into play.
    std::vector<int> FramesWithNewBalls(int frames) {
        std::vector<int> at;
        int before = ActivePooledBalls();
        for (int f = 1; f <= frames; ++f) {
            engine.StepFrame();
            const int now = ActivePooledBalls();
            // Notes the frame once for each ball gained, so two balls in one frame give its number
            // twice. A frame in which the count falls adds nothing and only lowers the base for
            // the next one.
            for (int i = before; i < now; ++i) at.push_back(f);
            before = now;
        }
        return at;
    }
};

// A positive limit counts down to 0 and stops there; of the negative limits tried only -1 gives a
// ball, after which it stands at -2. Sixty frames have room for six balls, the last at frame 54,
// so a limit of 3 that failed to stop would show.
TEST_F(BallSourceTest, GenLimitCountsTheIntervalBalls) {
    struct Case {
        int32_t limit;
        std::vector<int> frames;
        int32_t limitAfter;
    };
    const Case cases[] = {
        {3, {9, 18, 27}, 0},
        {-1, {9}, -2},  // the default: exactly one ball
        {1, {9}, 0},
        {0, {}, 0},
        {-2, {}, -2},
        {-7, {}, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        // The cases share one pool: it is filled in the first round, and later rounds only take
        // its balls out of play again.
        for (eng::GameObject* o : mm->m_ListBallObj) o->SetActive(false);
        if (mm->m_ListBallObj.empty()) AddPooledBalls(5);
        BallSource& s = MakeSource(8.0f, c.limit);
        EXPECT_EQ(FramesWithNewBalls(60), c.frames);
        EXPECT_EQ(s.genLimit, c.limitAfter);
        // The old source has to go before the next case, or it could go on drawing from the same
        // pool; the extra step lets the removal take effect.
        scene().Destroy(s.gameObject());
        engine.StepFrame();
    }
}

TEST_F(BallSourceTest, GeneratedBallsHaveTheSourcesTypeAndPlace) {
    AddPooledBalls(2);
    BallSource& s = MakeSource(8.0f, 1);
    // Nine frames end on the very frame of the only ball, so its position is read before it can
    // move away from the source.
    FramesWithNewBalls(9);
    ASSERT_NE(s.g, nullptr);
    EXPECT_EQ(s.g, mm->m_ListBallObj[0]);
    const Ball* ball = s.g->GetComponent<Ball>();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->m_Type, Ball::TYPE::Gold);
    EXPECT_NEAR(glm::distance(s.g->transform().position(), eng::Vec3(0.3f, 1.0f, -0.5f)), 0.0f, 1e-6f);
}

// A ball that is due but finds no inactive object is kept waiting, not lost: neither genLimit nor
// m_released changes until it really comes out.
TEST_F(BallSourceTest, AnIntervalBallWithNoFreeBallObjectWaitsForOne) {
    AddPooledBalls(2);
    for (eng::GameObject* o : mm->m_ListBallObj) o->SetActive(true);  // every ball object in play
    BallSource& s = MakeSource(8.0f, 3);
    EXPECT_TRUE(FramesWithNewBalls(30).empty());
    EXPECT_EQ(s.genLimit, 3) << "nothing counted off the limit";
    EXPECT_EQ(s.m_released, 0);
    // Frames 9 to 30 are 22 frames, each adding a sixtieth of a second.
    EXPECT_NEAR(s.m_waited, 22.0f / 60.0f, 1e-4f) << "waiting from frame 9 on";
    // One object frees: the waiting ball comes at once, the next an interval later
    // (and finds none again).
    mm->m_ListBallObj[0]->SetActive(false);
    EXPECT_EQ(FramesWithNewBalls(30), (std::vector<int>{1}));
    EXPECT_EQ(s.genLimit, 2);
    EXPECT_EQ(s.m_released, 1);
    // The second ball fell due at frame 10 of the run above and has waited since. That is why the
    // next run gives one ball on its first frame and the last one nine frames later.
    mm->m_ListBallObj[1]->SetActive(false);
    mm->m_ListBallObj[0]->SetActive(false);
    EXPECT_EQ(FramesWithNewBalls(30), (std::vector<int>{1, 10}));
    EXPECT_EQ(s.genLimit, 0);
    EXPECT_EQ(s.m_released, 3);
    EXPECT_EQ(s.m_waited, 0.0f);
}

TEST_F(BallSourceTest, OnDemandBallsPushTheNextIntervalBallAway) {
    AddPooledBalls(5);
    // Each InstBall puts the next interval ball off by one whole interval. In sixtieths, the count
    // of 1 after the first frame acts as 1 - 16 = -15, and 24 more frames take it to 9, the first
    // value past 8.
    BallSource& s = MakeSource(8.0f, 5);
    engine.StepFrame();  // frame 1: started, one sixtieth counted
    s.InstBall();
    s.InstBall();
    EXPECT_EQ(ActivePooledBalls(), 2) << "both at once";
    EXPECT_EQ(s.genLimit, 5) << "on demand does not count against the limit";
    // Without the calls the first interval ball would come at frame 9; now it comes
    // two intervals later, at frame 25, the 24th frame from here.
    const std::vector<int> at = FramesWithNewBalls(30);
    // front() on an empty vector is undefined, so the test has to end here if no ball came.
    ASSERT_FALSE(at.empty());
    EXPECT_EQ(at.front(), 24);
}

// Click mode only turns the interval off; InstBall still works and again leaves genLimit alone.
TEST_F(BallSourceTest, ClickSourceOnlyGivesBallsOnDemand) {
    AddPooledBalls(3);
    BallSource& s = MakeSource(8.0f, 3, BallSource::Mode::click);
    EXPECT_TRUE(FramesWithNewBalls(60).empty());
    s.InstBall();
    EXPECT_EQ(ActivePooledBalls(), 1);
    EXPECT_EQ(s.genLimit, 3);
}

// A hundred idle frames would hold eleven intervals, yet raising the limit gives one ball at once
// and the next nine frames later: idle time is not paid out as a burst.
TEST_F(BallSourceTest, IdleSourceGivesItsFirstBallAtOnceWhenItsLimitIsRaised) {
    AddPooledBalls(3);
    BallSource& s = MakeSource(8.0f, 0);
    EXPECT_TRUE(FramesWithNewBalls(100).empty());
    s.genLimit = 2;
    EXPECT_EQ(FramesWithNewBalls(20), (std::vector<int>{1, 10}));
}

class ShooterTest : public PlayfieldTest {
protected:
    ShooterTest() {
        eng::GameObject& data = scene().CreateObject("UserData");
        data.SetActive(false);
        mm->m_UserDataManager = &data.AddComponent<game::UserDataManager>();
        target = &scene().CreateObject("Target");
        // The target's x of 4 differs from every x the tests aim at, so a shot that used it would
        // be noticed. Only the height 0.5 and the depth 1 may enter the aim.
        target->transform().SetPosition({4.0f, 0.5f, 1.0f});
        eng::GameObject& o = scene().CreateObject("Shooter");
        o.transform().SetPosition({0.0f, 1.0f, -2.0f});
        shooter = &o.AddComponent<Shooter>();
        shooter->defaultTarget = target;
        shooter->mm = mm;
        shooter->ballType = Ball::TYPE::Red;
        AddPooledBalls(3, true);
        engine.StepFrame();
    }
    // Direction and size of the velocity one step of the shot force gave the ball.
    static eng::Vec3 Launch(eng::GameObject& ball) { return ball.GetComponent<eng::RigidBody>()->velocity(); }

    eng::GameObject* target = nullptr;
    Shooter* shooter = nullptr;
};

TEST_F(ShooterTest, TapAimsAtTheTappedXAndTheTargetsHeightAndDepth) {
    const eng::Vec3 from{0.0f, 1.0f, -2.0f};
    std::vector<eng::Vec3> launches;
    for (float x : {-3.0f, 0.0f, 2.5f}) {
        SCOPED_TRACE(x);
        // Marks the place from which ReadSince hands over new moments, so the shots of earlier
        // rounds are not counted again.
        uint64_t cursor = mm->m_moments.recorded();
        eng::GameObject* ball = shooter->ShotXParam(x);
        ASSERT_NE(ball, nullptr);
        const Ball* component = ball->GetComponent<Ball>();
        ASSERT_NE(component, nullptr);
        EXPECT_EQ(component->m_Type, Ball::TYPE::Red);
        EXPECT_NEAR(glm::distance(ball->transform().position(), from), 0.0f, 1e-6f);
        // The shot is heard as the impulse it gives the ball, from the muzzle.
        int shots = 0;
        mm->m_moments.ReadSince(cursor, [&](const game::MachineMoment& m) {
            ++shots;
            EXPECT_EQ(m.kind, game::MachineMoment::Kind::Shot);
            EXPECT_NEAR(m.impulse, 5.0f / 60.0f, 1e-6f);
            EXPECT_NEAR(glm::distance(m.at, from), 0.0f, 1e-6f);
        });
        EXPECT_EQ(shots, 1);
        // The shot only applies a force, which turns into velocity when this step runs.
        engine.StepFrame();
        const eng::Vec3 v = Launch(*ball);
        // For x = 2.5 the line from the muzzle is (2.5, -0.5, 3) before it is normalised.
        const eng::Vec3 aim = glm::normalize(eng::Vec3{x, 0.5f, 1.0f} - from);
        EXPECT_NEAR(glm::dot(glm::normalize(v), aim), 1.0f, 1e-5f);
        launches.push_back(v);
        ball->SetActive(false);  // out of the way of the next shot
    }
    EXPECT_LT(launches[0].x, 0.0f) << "a tap at the far left goes left";
    // Ordinary force over one step: shotSpd / mass × step.
    for (const eng::Vec3& v : launches) EXPECT_NEAR(glm::length(v), 5.0f / 60.0f, 1e-4f);
}

TEST_F(ShooterTest, ShotWithEveryBallInPlayGivesNothing) {
    for (eng::GameObject* o : mm->m_ListBallObj) o->SetActive(true);
    const uint64_t before = mm->m_moments.recorded();
    EXPECT_EQ(shooter->ShotXParam(1.0f), nullptr);
    EXPECT_EQ(mm->m_moments.recorded(), before) << "no ball, no shot to hear";
}

TEST_F(ShooterTest, AutomaticFireOnlyInNormalStateAndPaysFromThePool) {
    mm->m_UserDataManager->m_nBallPool = 2;
    mm->m_UserDataManager->m_nInBallTotal = 7;
    shooter->nAutoGenInterval = 10.0f;
    mm->m_nGameState = game::MainManager::GAME_STATE::JPC;
    // Sixty frames would hold five shots at this interval, so a shooter that ignored the game
    // state would be caught.
    Frames(60);
    EXPECT_EQ(ActivePooledBalls(), 0);
    EXPECT_EQ(shooter->time, 0.0f) << "the accumulator waits too";

    mm->m_nGameState = game::MainManager::GAME_STATE::Nomal;
    Frames(11);
    ASSERT_EQ(ActivePooledBalls(), 1);
    EXPECT_EQ(mm->m_UserDataManager->m_nBallPool, 1);
    // The interval of 10 fired on the eleventh frame; this further step turns the force into the
    // velocity read below.
    engine.StepFrame();
    const eng::Vec3 v = Launch(*mm->m_ListBallObj[0]);
    EXPECT_NEAR(glm::dot(glm::normalize(v), glm::normalize(eng::Vec3{0.0f, 0.5f, 1.0f} - eng::Vec3{0.0f, 1.0f, -2.0f})),
                1.0f, 1e-5f)
        << "aimed at x = 0";

    // Four more shots: the pool runs dry after the next one, the balls still come
    // while ball objects are free, and the last shot finds none.
    Frames(10 + 11 * 3);
    // Since the state became Nomal 11 + 1 + 43 = 55 frames have run, five rounds of 11. The first
    // two shots use up the pool of 2, which then stays at 0 and does not go negative, and three
    // ball objects cap the active count at 3.
    EXPECT_EQ(ActivePooledBalls(), 3);
    EXPECT_EQ(mm->m_UserDataManager->m_nBallPool, 0);
    EXPECT_EQ(mm->m_UserDataManager->m_nInBallTotal, 7) << "only tap shots count into the total";

    shooter->nAutoGenInterval = 0.0f;
    const float before = shooter->time;
    Frames(30);
    EXPECT_EQ(shooter->time, before) << "off at 0";
}

}  // namespace
