// Payouts on the real machine: every ball a payout releases leaves the payout dock
// for the field and none leaves the machine; a payout that finds every ball object in
// play waits for free ones and still pays in full.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RefereeFixture.h"
#include "core/Constants.h"
#include "engine/components/Text.h"
#include "playfield/BallSource.h"
#include "playfield/RotateLerpMng.h"

namespace {

using namespace refereetest;

// Balls lying on the payout dock or in a device over it.
int BallsOnTheDock(const game::MainManager& mm) {
    int n = 0;
    for (const eng::GameObject* ball : mm.m_ListBallObj) {
        if (!ball || !ball->activeSelf()) continue;
        const eng::Vec3 p = ball->transform().position();
        n += p.x > -2.5f && p.x < 2.5f && p.y > 1.05f && p.y < 2.3f && p.z > -3.7f && p.z < -2.55f;
    }
    return n;
}

int64_t Released(const std::vector<eng::GameObject*>& sources) {
    int64_t n = 0;
    for (const eng::GameObject* obj : sources)
        if (const auto* s = obj ? obj->GetComponent<game::BallSource>() : nullptr) n += s->m_released;
    return n;
}

struct Payout {
    const char* name;
    bool splash;
    int32_t win;
    int autoLevel;  // fire during the game before and after
};

void PrintTo(const Payout& p, std::ostream* out) { *out << p.name; }

class PayoutDeliveryTest : public RefereeTest, public ::testing::WithParamInterface<Payout> {};

TEST_P(PayoutDeliveryTest, EveryBallLeavesTheDockForTheField) {
    const Payout& p = GetParam();
    eng::RunSettings::SetAutoLevel(p.autoLevel);
    Watch();
    Step(20 * 60);
    const auto& sources = p.splash ? mm->m_objSplashWinSource : mm->m_objRobotWinSource;
    const int64_t before = Released(sources);
    if (p.splash) BeginSplash(p.win);
    else BeginDonut(p.win);
    ASSERT_TRUE(PlayUntil([&] { return In(GS::Nomal); }, 300)) << "the payout ends";
    EXPECT_EQ(Released(sources) - before, p.win);
    Step(5 * 60);
    EXPECT_EQ(BallsOnTheDock(*mm), 0) << "balls left behind on the payout dock";
    EXPECT_EQ(referee->count(Kind::BallEscaped), 0) << referee->ToJson().dump(1);
    // Balls that rest somewhere for a minute are watched by the long sweeps; every
    // other rule holds here.
    EXPECT_EQ(referee->total() - referee->count(Kind::BallStuck), 0) << referee->ToJson().dump(1);
}

const Payout kPayouts[] = {
    {"AJackpotSplashOfNineHundred", true, 900, 3},
    {"ADonutOfThreeHundredUnderFastFire", false, 300, 7},
    // A full load on the dock, and the rest released while the plate pushes.
    {"ADonutWithAHeldBackPart", false, 800, 3},
};

INSTANTIATE_TEST_SUITE_P(Payouts, PayoutDeliveryTest, ::testing::ValuesIn(kPayouts),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(RefereeTest, APayoutWithEveryBallObjectInPlayWaitsAndPaysInFull) {
    RefereeSettings settings;
    settings.ballWaitLimit = 1e9;  // the wait itself is what this payout does
    Watch(settings);
    // Every ball object in play, parked in rows over the field.
    std::vector<game::Ball*> parked;
    while (game::Ball* ball = NewBall(-2.5f + 0.01f * static_cast<float>(parked.size() % 500), 3.0f,
                                      -1.0f - 0.2f * static_cast<float>(parked.size() / 500))) {
        ball->GetComponent<eng::RigidBody>()->SetKinematic(true);
        parked.push_back(ball);
    }
    ASSERT_GT(parked.size(), 200u);
    Step(1);
    EXPECT_EQ(referee->count(Kind::TooManyBalls), 1) << "a full machine in normal play loses the player's shots";
    constexpr int32_t kWin = 40;
    BeginSplash(kWin);
    ASSERT_TRUE(PlayUntil([&] { return In(GS::SPLASH_PAY); }, 30));
    Step(15 * 60);
    EXPECT_TRUE(In(GS::SPLASH_PAY)) << "the payout waits for its balls";
    EXPECT_EQ(Released(mm->m_objSplashWinSource), 0);
    EXPECT_EQ(mm->m_TMPWinRem->text, "Pay:" + std::to_string(kWin));
    // A few objects free at a time, as the field drains.
    const auto free = [&] {
        for (int k = 0; k < 30; ++k) {
            game::Ball* ball = parked.back();
            parked.pop_back();
            ball->GetComponent<eng::RigidBody>()->SetKinematic(false);
            mm->DeleteBall(&ball->gameObject());
        }
        Step(3 * 60);
    };
    for (int round = 0; round < 3; ++round) free();
    EXPECT_EQ(Released(mm->m_objSplashWinSource), 0) << "the payout leaves the player's shots their ball objects";
    EXPECT_EQ(mm->FreeBallCount(), 90);
    for (int round = 0; round < 3; ++round) free();
    ASSERT_TRUE(PlayUntil([&] { return In(GS::Nomal); }, 200)) << "the payout ends";
    EXPECT_EQ(Released(mm->m_objSplashWinSource), kWin);
    EXPECT_GT(mm->FreeBallCount(), game::Constants::Value::PayoutReserveBalls - 1);
    EXPECT_EQ(referee->count(Kind::PayoutShort), 0) << referee->ToJson().dump(1);
    EXPECT_EQ(referee->count(Kind::PayoutOver), 0);
    EXPECT_EQ(referee->count(Kind::PayLabel), 0);
    EXPECT_EQ(referee->count(Kind::ResultMismatch), 0);
    EXPECT_EQ(referee->count(Kind::HistoryMismatch), 0);
    EXPECT_EQ(referee->count(Kind::TooManyBalls), 1) << "a payout never fills the machine";
}

// The rail switch under the lift gate turns aside for a splash payout and home after it;
// balls lying on its rail as the turn home begins are carried round, none is left
// behind over the drop behind the lottery.
TEST_F(RefereeTest, BallsOnTheSwitchsRailStayInTheMachineAsItTurnsHome) {
    Watch();
    Step(60);
    ASSERT_NE(mm->lot1RailRotate, nullptr);
    auto* rail = mm->lot1RailRotate->GetComponent<game::RotateLerpMng>();
    ASSERT_NE(rail, nullptr);
    using S = game::RotateLerpMng::state;
    rail->SetState(S::go);
    ASSERT_TRUE(PlayUntil([&] { return rail->s == S::goal; }, 20)) << "the switch turns aside";
    // Along the rail from its bin towards its tip, a ball's height over the floor.
    const eng::Vec3 pivot = mm->lot1RailRotate->transform().position();
    const float yaw = glm::radians(mm->lot1RailRotate->transform().eulerAngles().y);
    for (float r : {0.2f, 0.32f, 0.44f, 0.56f}) {
        const float y = pivot.y + 0.06f - 0.1f * (r - 0.2f);
        ASSERT_NE(NewBall(pivot.x + std::sin(yaw) * r, y, pivot.z + std::cos(yaw) * r), nullptr);
    }
    rail->SetState(S::back);
    ASSERT_TRUE(PlayUntil([&] { return rail->s == S::start; }, 30)) << "the switch turns home";
    Step(5 * 60);
    EXPECT_EQ(referee->count(Kind::BallEscaped), 0) << referee->ToJson().dump(1);
}

}  // namespace
