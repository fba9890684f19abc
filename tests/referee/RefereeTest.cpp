// The referee on the real game scene: a quiet game and a whole payout pass it, and
// every kind of violation fires on a small fixture that breaks its rule.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "RefereeFixture.h"
#include "core/StageSequences.h"
#include "engine/components/Text.h"
#include "playfield/BallSource.h"
#include "tests/support/AllocationCounter.h"

namespace {

using namespace refereetest;

TEST_F(RefereeTest, AQuietGameWithAutomaticFireAndAWholeDonutAndSplashPayoutBreaksNoRule) {
    eng::RunSettings::SetAutoLevel(7);
    Watch();
    Step(20 * 60);
    BeginDonut(130);
    ASSERT_TRUE(PlayUntil([&] { return In(GS::Nomal); }, 240)) << "the donut payout ends";
    BeginSplash(75);
    ASSERT_TRUE(PlayUntil([&] { return In(GS::Nomal); }, 240)) << "the splash payout ends";
    Step(5 * 60);
    // Balls that leave the machine or lie still in it are the machine's own faults,
    // measured by the long sweeps; every rule of the game itself holds here.
    const int64_t machineFaults = referee->count(Kind::BallEscaped) + referee->count(Kind::BallStuck);
    EXPECT_EQ(referee->total() - machineFaults, 0) << referee->ToJson().dump(1);
    EXPECT_GT(referee->shots(), 100);
    EXPECT_EQ(referee->shots(), referee->shotsFromPool());
    const nlohmann::json report = referee->ToJson();
    EXPECT_EQ(report["shots"], referee->shots());
    EXPECT_EQ(report.at("longest_stay_seconds").count("DONUT_PUSH"), 1u);
    EXPECT_EQ(report.at("longest_stay_seconds").count("SPLASH_PAY"), 1u);
}

TEST_F(RefereeTest, AStepOfTheRefereeAllocatesNothing) {
    eng::RunSettings::SetAutoLevel(7);
    Watch();
    Step(30 * 60);  // every ball object the run will use has been seen once
    const double from = engine->fixedTime();
    EXPECT_EQ(testsupport::AllocationsOf([&] {
                  for (int i = 0; i < 600; ++i) referee->AfterStep(from + i / 60.0);
              }),
              0u);
}

TEST_F(RefereeTest, BallsRestingInTheCarpetOrHeldForAChanceAreNotStuck) {
    RefereeSettings settings;
    settings.stuckSeconds = 2.0;
    Watch(settings);
    // Held in front of the pusher's face, where its strokes reach; then, somewhere
    // no mechanism reaches, while a chance holds the wheels.
    game::Ball* carpet = NewBall(1.0f, 0.1f, 0.6f);
    game::Ball* wedged = NewBall(6.0f, 3.0f, 6.0f);
    ASSERT_TRUE(carpet && wedged);
    Step(1);
    for (game::Ball* ball : {carpet, wedged}) {
        auto* body = ball->GetComponent<eng::RigidBody>();
        body->SetKinematic(true);
        body->SetVelocity(eng::kVec3Zero);
    }
    // Reported as where they rest; other balls of the game may rest for two seconds too.
    auto reported = [&](const char* at) {
        int n = 0;
        const nlohmann::json report = referee->ToJson();
        for (const auto& v : report["first"])
            n += v["kind"] == "ball_stuck" && v["detail"].get<std::string>().find(at) != std::string::npos;
        return n;
    };
    mm->SetGameState(GS::JPC);
    Step(4 * 60);
    EXPECT_EQ(reported("6.00, 2.98, 6.00"), 0) << referee->ToJson().dump(1);
    mm->SetGameState(GS::Nomal);
    Step(4 * 60);
    EXPECT_EQ(reported("6.00, 2.98, 6.00"), 1) << "the wedged ball, once the wheels turn again";
    EXPECT_EQ(reported("1.00, 0.10, 0.60"), 0) << "the carpet ball";
}

// One fixture per rule: each breaks it the way a fault in the game would, and the
// referee must name it.
struct Breach;
void PrintTo(const Breach& b, std::ostream* out);

struct Breach {
    const char* name;
    Kind kind;
    std::function<void(RefereeSettings&)> configure;
    std::function<void(RefereeTest&)> breakRule;
    double seconds;  // played after the breach
};

void PrintTo(const Breach& b, std::ostream* out) { *out << b.name; }

class RefereeBreachTest : public RefereeTest, public ::testing::WithParamInterface<Breach> {
public:
    // Friends of the fixture, for the table below.
    static game::MainManager& Mm(RefereeTest& t) { return *static_cast<RefereeBreachTest&>(t).mm; }
    static game::UserDataManager& Ud(RefereeTest& t) { return *static_cast<RefereeBreachTest&>(t).ud; }
    static void Play(RefereeTest& t, double s) { static_cast<RefereeBreachTest&>(t).Step(static_cast<int>(s * 60)); }
    static void Donut(RefereeTest& t, int32_t win) { static_cast<RefereeBreachTest&>(t).BeginDonut(win); }
    static void Splash(RefereeTest& t, int32_t win) { static_cast<RefereeBreachTest&>(t).BeginSplash(win); }
    static bool Until(RefereeTest& t, GS g, double s) {
        auto& self = static_cast<RefereeBreachTest&>(t);
        return self.PlayUntil([&] { return self.In(g); }, s);
    }
    static game::BallSource& Source(RefereeTest& t) {
        auto* s = Mm(t).m_objRobotWinSource.at(0)->GetComponent<game::BallSource>();
        if (!s) throw std::runtime_error("no donut source");
        return *s;
    }
    static game::Ball* Ball(RefereeTest& t, float x, float y, float z) {
        return static_cast<RefereeBreachTest&>(t).NewBall(x, y, z);
    }
};

TEST_P(RefereeBreachTest, NamesTheBrokenRule) {
    const Breach& b = GetParam();
    RefereeSettings settings;
    if (b.configure) b.configure(settings);
    Watch(settings);
    ASSERT_EQ(referee->total(), 0) << referee->ToJson().dump(1);
    b.breakRule(*this);
    Step(static_cast<int>(b.seconds * 60));
    EXPECT_GE(referee->count(b.kind), 1) << Referee::KindName(b.kind) << "\n" << referee->ToJson().dump(1);
    const nlohmann::json report = referee->ToJson();
    ASSERT_FALSE(report["first"].empty());
    bool named = false;
    for (const auto& v : report["first"]) named = named || v["kind"] == std::string(Referee::KindName(b.kind));
    EXPECT_TRUE(named) << "the kept violations name it, with time and state";
}

using M = RefereeBreachTest;

const Breach kBreaches[] = {
    {"AChanceThatNeverEnds", Kind::StateTooLong, [](RefereeSettings& s) { s.stateLimit = 2.0; },
     [](RefereeTest& t) { M::Mm(t).SetGameState(GS::JPC); }, 3.0},
    {"APayoutCutOffBeforeItsEnd", Kind::PayoutShort, nullptr,
     [](RefereeTest& t) {
         M::Donut(t, 200);
         ASSERT_TRUE(M::Until(t, GS::DONUT_GEN, 10));
         M::Play(t, 1.0);
         M::Mm(t).SetGameState(GS::Nomal);
     },
     0.5},
    {"AReleaseBeyondThePromise", Kind::PayoutOver, nullptr,
     [](RefereeTest& t) {
         M::Donut(t, 20);
         ASSERT_TRUE(M::Until(t, GS::DONUT_GEN, 10));
         M::Source(t).genLimit += 5;
     },
     10.0},
    {"APayLabelThatStopsCounting", Kind::PayLabel, nullptr,
     [](RefereeTest& t) {
         M::Donut(t, 20);
         ASSERT_TRUE(M::Until(t, GS::DONUT_READY, 30));
         M::Mm(t).m_TMPWinRem->text = "Pay:7";
     },
     0.5},
    {"APayoutBallThatFindsNoFreeBallObject", Kind::PayoutBallWaiting, [](RefereeSettings& s) { s.ballWaitLimit = 1.0; },
     [](RefereeTest& t) {
         // Every ball object in play, parked in a row over the field.
         int i = 0;
         while (game::Ball* ball = M::Ball(t, -2.5f + 0.01f * static_cast<float>(i % 500), 3.0f, -1.0f)) {
             if (auto* body = ball->GetComponent<eng::RigidBody>()) body->SetKinematic(true);
             ++i;
         }
         M::Source(t).genLimit = 1;
     },
     2.0},
    {"ADeviceLeftOutInNormalPlay", Kind::DeviceOut, nullptr,
     [](RefereeTest& t) { game::StageSequences::SendMover(M::Mm(t).m_objRobotWin, true); }, 0.5},
    {"APushButtonOutsideItsState", Kind::PushButton, nullptr,
     [](RefereeTest& t) { M::Mm(t).m_objBtnDonutPush->SetActive(true); }, 0.2},
    {"APoolThatDoesNotAddUp", Kind::PoolMismatch, nullptr, [](RefereeTest& t) { M::Ud(t).m_nBallPool += 5; }, 0.2},
    {"ABallBeyondTheMachine", Kind::BallOutOfBounds, nullptr, [](RefereeTest& t) { M::Ball(t, 40.0f, 2.0f, 0.0f); },
     0.2},
    {"ABallFallingIntoTheCatchAll", Kind::BallEscaped, nullptr, [](RefereeTest& t) { M::Ball(t, 10.0f, -5.0f, -4.0f); },
     3.0},
    {"ABallAtRestWhereNothingMovesIt", Kind::BallStuck, [](RefereeSettings& s) { s.stuckSeconds = 2.0; },
     [](RefereeTest& t) {
         // Held where it was put, as a ball wedged in a corner would be.
         game::Ball* ball = M::Ball(t, 6.0f, 3.0f, 6.0f);
         ASSERT_NE(ball, nullptr);
         M::Play(t, 1.0 / 60.0);
         auto* body = ball->GetComponent<eng::RigidBody>();
         ASSERT_NE(body, nullptr);
         body->SetKinematic(true);
         body->SetVelocity(eng::kVec3Zero);
     },
     4.0},
    {"APendingCountBelowZero", Kind::PendingNegative, nullptr, [](RefereeTest& t) { M::Mm(t).g_nLeftBallCntRed = -1; },
     0.2},
    {"MoreBallsInPlayThanAllowed", Kind::TooManyBalls, [](RefereeSettings& s) { s.maxBallsInPlay = 3; },
     [](RefereeTest& t) {
         for (int i = 0; i < 5; ++i) M::Ball(t, -1.0f + 0.3f * static_cast<float>(i), 3.0f, -1.0f);
     },
     0.2},
    {"AResultPanelShowingAnotherWin", Kind::ResultMismatch, nullptr,
     [](RefereeTest& t) {
         M::Splash(t, 60);
         ASSERT_TRUE(M::Until(t, GS::SPLASH_UP, 120));
         M::Mm(t).g_nJPCWin = 999;  // what the panel will show
     },
     6.0},
    {"AHistoryEntryThatWasNotPaid", Kind::HistoryMismatch, nullptr,
     [](RefereeTest& t) {
         M::Splash(t, 60);
         ASSERT_TRUE(M::Until(t, GS::JP_WIN_RESULT, 150));
         M::Play(t, 0.5);
         M::Mm(t).JPWinGet += 1000;  // the history is told of more than was paid
         M::Mm(t).OnClickJPResultBack();
         M::Mm(t).OnClickJPRankingBack();
     },
     0.5},
};

INSTANTIATE_TEST_SUITE_P(EveryKind, RefereeBreachTest, ::testing::ValuesIn(kBreaches),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(RefereeKinds, EveryKindHasANameAndAFixture) {
    for (size_t k = 0; k < Referee::kKindCount; ++k) {
        const auto kind = static_cast<Kind>(k);
        EXPECT_NE(Referee::KindName(kind), "?");
        bool covered = false;
        for (const Breach& b : kBreaches) covered = covered || b.kind == kind;
        EXPECT_TRUE(covered) << Referee::KindName(kind) << " has no fixture that makes it fire";
    }
}

}  // namespace
