// Chances and payouts never cut each other off: whatever happens while one runs (a
// ball at a chance hole, a debug source, a panel opened and closed, a pause, the
// daily bonus, a push out of turn), it plays on to normal play with its payout paid
// in full and every device at rest. The referee judges the end of every case.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "RefereeFixture.h"
#include "playfield/BallSource.h"

namespace {

using namespace refereetest;
namespace Tag = game::Constants::ObjTag;

// The order matters: Name() uses the value as an index into its table. A new entry needs a name at
// the same position there and a place in kRunning, or it is never run.
enum class Running { JPC, DONUT_GEN, DONUT_READY, DONUT_PUSH, SPLASH_PAY, JP_WIN_RESULT, HISTORY_AFTER_RESULT };
// Tied to its Name() table and to kEvents in the same way as Running.
enum class Event {
    BallAtTheSecondWheelsChanceHole,
    StrayBallAtTheSJPCHole,
    StrayBallAtAResultHole,
    DebugSource,
    HistoryOpenedAndClosed,
    MenuOpenedAndClosed,
    PauseAndResume,
    DailyBonusClaimed,
    PushOutOfTurn,
};

constexpr Running kRunning[] = {Running::JPC,        Running::DONUT_GEN,     Running::DONUT_READY,
                                Running::DONUT_PUSH, Running::SPLASH_PAY,    Running::JP_WIN_RESULT,
                                Running::HISTORY_AFTER_RESULT};
constexpr Event kEvents[] = {Event::BallAtTheSecondWheelsChanceHole,
                             Event::StrayBallAtTheSJPCHole,
                             Event::StrayBallAtAResultHole,
                             Event::DebugSource,
                             Event::HistoryOpenedAndClosed,
                             Event::MenuOpenedAndClosed,
                             Event::PauseAndResume,
                             Event::DailyBonusClaimed,
                             Event::PushOutOfTurn};

// A value without an entry in the table would read past its end. The results become parts of test
// names, so they have to be unique and keep to letters and digits.
std::string Name(Running r) {
    constexpr const char* names[] = {"JPC", "DonutGen", "DonutReady", "DonutPush", "SplashPay", "JPWinResult",
                                     "HistoryAfterResult"};
    return names[static_cast<int>(r)];
}
std::string Name(Event e) {
    constexpr const char* names[] = {"BallAtTheSecondWheelsChanceHole", "StrayBallAtTheSJPCHole", "StrayBallAtAResultHole",
                                     "DebugSource", "HistoryOpenedAndClosed", "MenuOpenedAndClosed", "PauseAndResume",
                                     "DailyBonusClaimed", "PushOutOfTurn"};
    return names[static_cast<int>(e)];
}

// A donut win over the device's 500 holds a part back for the push.
constexpr int32_t kDonutWin = 620;
constexpr int32_t kSplashWin = 150;

class InterruptionTest : public RefereeTest, public ::testing::WithParamInterface<std::tuple<Running, Event>> {
protected:
    // A running count since the scene began, so a test takes one reading before and one after and
    // compares the difference.
    uint32_t Entered(GS g) const { return mm->m_statesEntered[static_cast<size_t>(g)]; }

    // Brings the game into `r`; a chance ball for JPC.
    void Reach(Running r) {
        switch (r) {
        case Running::JPC:
            chanceBall_ = NewBall(6.0f, 3.0f, 6.0f);
            ASSERT_NE(chanceBall_, nullptr);
            Step(1);
            // Kinematic, so gravity and collisions do not carry the ball into a hole: the test
            // itself reports where it lands, after the event has happened.
            if (auto* body = chanceBall_->GetComponent<eng::RigidBody>()) body->SetKinematic(true);
            mm->NoticeBallEvent(chanceBall_, E::JPC, Zone(Tag::Lot2::JPC));
            ASSERT_TRUE(In(GS::JPC));
            return;
        case Running::DONUT_GEN:
        case Running::DONUT_READY:
        case Running::DONUT_PUSH: {
            BeginDonut(kDonutWin);
            // The three donut cases share one start and differ in the state waited for. On the way
            // to DONUT_PUSH, PlayUntil() presses the push button itself; for DONUT_READY it
            // returns as soon as the state is reached, before the button is due to be pressed.
            const GS target = r == Running::DONUT_GEN ? GS::DONUT_GEN : r == Running::DONUT_READY ? GS::DONUT_READY : GS::DONUT_PUSH;
            ASSERT_TRUE(PlayUntil([&] { return In(target); }, 60));
            // Plain stepping answers no prompt, so a payout waiting for its push keeps waiting.
            Step(30);
            ASSERT_TRUE(In(target)) << "still in the state half a second later";
            return;
        }
        case Running::SPLASH_PAY:
            BeginSplash(kSplashWin);
            ASSERT_TRUE(PlayUntil([&] { return In(GS::SPLASH_PAY); }, 60));
            Step(60);
            return;
        case Running::JP_WIN_RESULT:
        case Running::HISTORY_AFTER_RESULT:
            BeginSplash(kSplashWin);
            ASSERT_TRUE(PlayUntil([&] { return In(GS::JP_WIN_RESULT); }, 150));
            // Half a second is too short for nothing to be answered by mistake: Step() leaves the
            // result panel open for the event.
            Step(30);
            if (r == Running::JP_WIN_RESULT) return;
            ASSERT_TRUE(Click("OnClickJPResultBack"));
            Step(30);
            ASSERT_TRUE(mm->m_objPanelJPRanking->activeSelf()) << "the gain enters the empty history";
            // The history opens without a change of state, so both result cases start their event
            // from JP_WIN_RESULT and differ only in the panel shown.
            ASSERT_TRUE(In(GS::JP_WIN_RESULT));
            return;
        }
    }

    // A ball other than the chance ball reports a chance hole: it is a second ball.
    void StrayBall(E event, std::string_view tag) {
        game::Ball* ball = NewBall(-6.0f, 3.0f, 6.0f);
        ASSERT_NE(ball, nullptr);
        // Read just before the report, so the difference is what this one ball brought.
        const int32_t black = mm->g_nLeftBallCntBlack;
        mm->NoticeBallEvent(ball, event, Zone(tag));
        EXPECT_FALSE(ball->gameObject().activeSelf()) << "the second ball leaves play";
        EXPECT_EQ(mm->g_nLeftBallCntBlack, black + 10) << "and is paid in black balls";
    }

    void Happen(Event e, Running r) {
        // Cases that break reach the common check that the state has not moved. The two early
        // returns are the pairs in which the event is the very step the payout waits for.
        switch (e) {
        case Event::BallAtTheSecondWheelsChanceHole: StrayBall(E::JPC, Tag::Lot2::JPC); break;
        case Event::StrayBallAtTheSJPCHole: StrayBall(E::JPC, Tag::JPC::SJPC); break;
        case Event::StrayBallAtAResultHole: StrayBall(E::SJPC, Tag::SJPC::Win500); break;
        case Event::DebugSource: {
            mm->GoDebugJPC();
            const auto* source = mm->JPCBallSource->GetComponent<game::BallSource>();
            ASSERT_NE(source, nullptr);
            EXPECT_LE(source->genLimit, 0) << "a debug chance waits for normal play";
            break;
        }
        case Event::HistoryOpenedAndClosed:
            // With the history already on screen there is nothing to open, and the event is only
            // its closing.
            if (r != Running::HISTORY_AFTER_RESULT) mm->ShowJPRanking();
            Step(60);
            mm->OnClickJPRankingBack();
            // Closing the history that ends a payout is that payout's own last step.
            if (r == Running::HISTORY_AFTER_RESULT) return;
            break;
        case Event::MenuOpenedAndClosed:
            mm->OnClickMenu();
            Step(60);
            mm->OnClickMenuBack();
            break;
        case Event::PauseAndResume:
            // The same call pauses and resumes, so it is made once on each side of the two
            // seconds.
            mm->SetPause();
            Step(120);
            mm->SetPause();
            break;
        case Event::DailyBonusClaimed:
            // A full day forward, so the check that follows meets a new date.
            now += std::chrono::hours{24};
            mm->CheckDayChange();
            Step(30);
            mm->OnClickDayBonusBack();
            break;
        case Event::PushOutOfTurn:
            mm->StartRobotWinPusher();
            // In DONUT_READY it is the push the payout waits for.
            if (r == Running::DONUT_READY) {
                EXPECT_TRUE(In(GS::DONUT_PUSH));
                return;
            }
            break;
        }
        EXPECT_EQ(mm->m_nGameState, before_) << "the running state goes on";
    }

    game::Ball* chanceBall_ = nullptr;
    // Set by the test between Reach() and Happen(), which compares against it.
    GS before_ = GS::Nomal;
};

TEST_P(InterruptionTest, PlaysOnToNormalPlayWithThePayoutPaidInFull) {
    const auto [running, event] = GetParam();
    Watch();
    // Three seconds of normal play before the counters are read.
    Step(3 * 60);
    const uint32_t donutsBefore = Entered(GS::DONUT_UP), splashesBefore = Entered(GS::SPLASH_UP);
    const uint32_t chancesBefore = Entered(GS::JPC);
    // An assertion that fails inside a helper returns only from that helper; this wrapper stops
    // the test too, so no event is tried on a state that was not reached.
    ASSERT_NO_FATAL_FAILURE(Reach(running));
    before_ = mm->m_nGameState;
    ASSERT_NO_FATAL_FAILURE(Happen(event, running));
    Step(1);
    // The chance ends where its ball lands.
    if (running == Running::JPC) {
        ASSERT_TRUE(In(GS::JPC));
        mm->NoticeBallEvent(chanceBall_, E::JPC, Zone(Tag::JPC::Win100));
    }
    // The limit is 300 seconds of game time, 18000 frames. Prompts still open are answered along
    // the way, so a payout waiting for a click can finish.
    ASSERT_TRUE(PlayUntil([&] { return In(GS::Nomal); }, 300)) << "stuck in " << mm->GameStateName(mm->m_nGameState);
    Step(3 * 60);
    EXPECT_TRUE(In(GS::Nomal));
    // A chance that lands leads to a donut, so JPC counts with the donut cases. Expected donuts,
    // splashes and chances are 1, 0, 1 for JPC, 1, 0, 0 for the donut states and 0, 1, 0 for the
    // splash states.
    const bool splash = running == Running::SPLASH_PAY || running == Running::JP_WIN_RESULT ||
                        running == Running::HISTORY_AFTER_RESULT;
    EXPECT_EQ(Entered(GS::DONUT_UP) - donutsBefore, splash ? 0u : 1u) << "one donut payout, played to its end";
    EXPECT_EQ(Entered(GS::SPLASH_UP) - splashesBefore, splash ? 1u : 0u) << "one splash payout, played to its end";
    EXPECT_EQ(Entered(GS::JPC) - chancesBefore, running == Running::JPC ? 1u : 0u) << "no other chance started";
    EXPECT_FALSE(mm->m_objBtnDonutPush->activeSelf());
    EXPECT_FALSE(mm->m_objPanelJPResult->activeSelf());
    EXPECT_FALSE(mm->m_objPanelJPRanking->activeSelf());
    // Paid in full, "Pay:" counting down, the devices at rest, the history right.
    const int64_t machineFaults = referee->count(Kind::BallEscaped) + referee->count(Kind::BallStuck);
    // Escaped and stuck balls are taken out of the total, so a finding of any other kind fails the
    // case, with the referee's report printed.
    EXPECT_EQ(referee->total() - machineFaults, 0) << referee->ToJson().dump(1);
}

// Seven running states times nine events make 63 cases, with names such as JPC_DebugSource.
INSTANTIATE_TEST_SUITE_P(EveryPair, InterruptionTest,
                         ::testing::Combine(::testing::ValuesIn(kRunning), ::testing::ValuesIn(kEvents)),
                         [](const auto& param) {
                             return Name(std::get<0>(param.param)) + "_" + Name(std::get<1>(param.param));
                         });

}  // namespace
