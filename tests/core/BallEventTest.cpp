// What ball events pay and owe: get areas, colour holes, lost balls and the
// jackpot label, and the chance holes that start a chance.
#include <gtest/gtest.h>

#include <limits>

#include "CoreTestScene.h"
#include "core/BallEventRules.h"
#include "core/CommonFunction.h"
#include "core/Vibrator.h"
#include "data/TextFileManager.h"
#include "engine/Log.h"

namespace {

using coretest::CoreScene;
using coretest::GS;
using game::Ball;
using game::BallEventRules;
using E = Ball::EVENT;
using T = Ball::TYPE;

// Reports ball events with a zone tag, as a ball entering a zone would, and compares the
// controller and the saved user data before and after. An event can pay into the pool, add to the
// coloured balls still owed, grow the jackpots or move the game state into a chance. The event and
// the tag together select the outcome, and the ball's type scales it. Setup starts the game and
// clears the field, so that no leftover ball disturbs the counts.
class BallEventTest : public CoreScene {
protected:
    void SetUp() override {
        CoreScene::SetUp();
        StartGame();
        ClearField();
    }
};

TEST(BallMultiplierTest, ColoursPayOneToFiveAndEveryOtherTypeNothing) {
    const std::pair<T, int32_t> cases[] = {{T::Blue, 1}, {T::Red, 2},   {T::Purple, 3},  {T::Black, 4},
                                           {T::Gold, 5}, {T::Green, 0}, {T::Fire, 0},    {T::Dark, 0},
                                           {T::Skelton, 0}, {T::Gold_light, 0}};
    for (auto [type, m] : cases) {
        EXPECT_EQ(BallEventRules::Multiplier(type), m) << static_cast<int>(type);
        // A type without a multiplier is treated as Blue when a result needs a colour.
        EXPECT_EQ(BallEventRules::ResultColour(type), m > 0 ? type : T::Blue);
    }
}

TEST_F(BallEventTest, GetAreasPayTheBallsMultiplierAndTakeTheBallOut) {
    struct Case {
        T type;
        E event;
        int64_t paid;
        int colourWord;  // -1: none
    };
    // Get pays the multiplier and Get10 ten times as much: a gold ball gives 5 or 5 * 10 = 50.
    // Red, purple and gold balls also show a word of their own, while Word12 belongs to the
    // tenfold area. Green has multiplier 0, so it pays nothing but still leaves the field.
    const Case cases[] = {
        {T::Blue, E::Get, 1, -1},    {T::Red, E::Get, 2, 8},       {T::Gold, E::Get, 5, 11},
        {T::Green, E::Get, 0, -1},   {T::Blue, E::Get10, 10, -1},  {T::Gold, E::Get10, 50, 11},
        {T::Purple, E::Get10, 30, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + (c.event == E::Get ? " Get" : " Get10"));
        const int64_t pool = ud->m_nBallPool;
        // Words are compared as differences, because copies from earlier cases may still be
        // counted.
        const int tenfoldWords = Copies("Word12");
        const int colourWords = c.colourWord >= 0 ? Copies("Word" + std::to_string(c.colourWord)) : 0;
        Ball* ball = NewBall(c.type);
        Report(ball, c.event, c.event == E::Get ? "GetArea" : "GetArea10");
        EXPECT_EQ(ud->m_nBallPool - pool, c.paid);
        EXPECT_FALSE(ball->gameObject().activeSelf());
        EXPECT_EQ(Copies("Word12") - tenfoldWords, c.event == E::Get10 ? 1 : 0);
        if (c.colourWord >= 0) {
            EXPECT_EQ(Copies("Word" + std::to_string(c.colourWord)) - colourWords, 1);
        }
    }
    EXPECT_EQ(ballPoolText->text, game::CommonFunction::Zenkaku(ud->m_nBallPool, 11));
    EXPECT_EQ(mm->JPWinGet, 0) << "only the splash payout counts the balls gained";
}

TEST_F(BallEventTest, GetDuringTheSplashPayoutCountsTowardsTheBallsGained) {
    mm->m_nGameState = GS::SPLASH_PAY;
    Report(NewBall(T::Gold), E::Get10, "GetArea10");
    Report(NewBall(T::Red), E::Get, "GetArea");
    // Gold in the tenfold area gives 50 and red in the plain one gives 2.
    EXPECT_EQ(mm->JPWinGet, 52);
}

TEST_F(BallEventTest, ColourHolesOweColouredBallsByTheBallsMultiplier) {
    struct Case {
        E event;
        const char* tag;
        T type;
        int32_t pending;
        T colour;
        int word;
    };
    // The tag names the colour owed and the ball's type the amount: LCB owes 3 times the
    // multiplier, Lot2 10 times. A black ball in LCB_Gold owes 3 * 4 = 12 gold balls, a red one in
    // Lot2_Purple 10 * 2 = 20 purple ones.
    const Case cases[] = {
        {E::LCB, "LCB_Red", T::Blue, 3, T::Red, 0},        {E::LCB, "LCB_Gold", T::Black, 12, T::Gold, 3},
        {E::Lot2, "Lot2_Gold", T::Gold, 50, T::Gold, 7},   {E::Lot2, "Lot2_Purple", T::Red, 20, T::Purple, 5},
        {E::Lot2, "Lot2_Black", T::Green, 0, T::Black, 6},  // no multiplier, still the hole's word
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // Gold is owed in two cases, 12 and then 50, and the check is on the absolute count, so
        // each case must start with nothing pending.
        ClearField();
        const int word = Copies("Word" + std::to_string(c.word));
        Ball* ball = NewBall(c.type);
        Report(ball, c.event, c.tag);
        EXPECT_EQ(*mm->PendingBalls(c.colour), c.pending);
        EXPECT_EQ(Copies("Word" + std::to_string(c.word)) - word, 1);
        EXPECT_FALSE(ball->gameObject().activeSelf());
        EXPECT_EQ(mm->m_nGameState, GS::Nomal);
    }
    // A gold ball leaving through a hole also shows its colour word.
    const int goldWord = Copies("Word11");
    Report(NewBall(T::Gold), E::LCB, "LCB_Red");
    EXPECT_EQ(Copies("Word11") - goldWord, 1);
}

TEST_F(BallEventTest, LostBallsGrowTheJackpotsByTheirRates) {
    ASSERT_EQ(TextOf(mm->m_TMPWinJP), "500.0");
    // The counters hold hundredths of a ball. Each lost ball adds 6 to the first jackpot, 2 to the
    // second and 1 to the third. 17 * 6 = 102 carries one whole ball into m_nWinJP and leaves 2,
    // while 34 and 17 stay below 100 and appear only as the decimal.
    for (int i = 0; i < 17; ++i) Report(NewBall(T::Blue), E::Delete, "DeleteArea");
    EXPECT_EQ(ud->m_nWinJP, 501);
    EXPECT_EQ(ud->m_nWinJPUpCnt, 2);
    EXPECT_EQ(ud->m_nWinSJPUpCnt, 34);
    EXPECT_EQ(ud->m_nWinEXJPUpCnt, 17);
    EXPECT_EQ(TextOf(mm->m_TMPWinJP), "501.0");
    EXPECT_EQ(TextOf(mm->m_TMPWinSJP), "1500.3");
    EXPECT_EQ(TextOf(mm->m_TMPWinEXJP), "5000.1");
    EXPECT_EQ(ActiveBalls(), 0);
    // A ball taken out is moved to this parking position as well as switched off.
    EXPECT_EQ(mm->m_ListBallObj[0]->transform().position(), eng::Vec3(0.0f, 0.0f, -10.0f));
}

TEST_F(BallEventTest, StoppedBallChangesNothing) {
    Ball* ball = NewBall(T::Gold);
    // The stopped flag has to block every kind of event tried below: a payment, a loss, a colour
    // hole and the start of a chance.
    ball->isStopped = true;
    const int64_t pool = ud->m_nBallPool;
    for (auto [e, tag] : {std::pair{E::Get, "GetArea"}, std::pair{E::Delete, "DeleteArea"},
                          std::pair{E::Lot2, "Lot2_Gold"}, std::pair{E::JPC, "Lot2_JPC"}}) {
        Report(ball, e, tag);
    }
    EXPECT_EQ(ud->m_nBallPool, pool);
    EXPECT_EQ(ud->m_nWinJPUpCnt, 0);
    EXPECT_EQ(mm->g_nLeftBallCntGold, 0);
    EXPECT_EQ(mm->m_nGameState, GS::Nomal);
    EXPECT_TRUE(ball->gameObject().activeSelf());
}

TEST_F(BallEventTest, SecondBallInTheChanceHoleIsPaidInBlackBallsAndTheChanceGoesOn) {
    Ball* chance = StartChance(T::Blue);
    ASSERT_EQ(mm->m_nGameState, GS::JPC);
    EXPECT_EQ(mm->m_objJPCBall, &chance->gameObject());
    EXPECT_FALSE(Shown(mm->m_objBtnTweet));
    EXPECT_TRUE(Shown(mm->m_objCameraJPC));
    EXPECT_EQ(MusicClip(), sound->m_BGM[game::Constants::Sound::BGM::JPC]);

    Ball* second = NewBall(T::Red);
    const int word = Copies("Word6");
    // The red ball is worth 10 * 2 = 20 black balls, the same as in Lot2_Black, and shows the same
    // Word6.
    Report(second, E::JPC, "Lot2_JPC");
    EXPECT_EQ(mm->m_nGameState, GS::JPC);
    EXPECT_EQ(mm->m_objJPCBall, &chance->gameObject());
    EXPECT_EQ(mm->g_nLeftBallCntBlack, 20);
    EXPECT_EQ(Copies("Word6") - word, 1);
    EXPECT_FALSE(second->gameObject().activeSelf());

    // The chance ball itself passing the hole again changes nothing.
    Report(chance, E::JPC, "Lot2_JPC");
    EXPECT_EQ(mm->g_nLeftBallCntBlack, 20);
    EXPECT_TRUE(chance->gameObject().activeSelf());
}

TEST_F(BallEventTest, ChanceHolesCarryTheChanceOnAndShowTheirCaution) {
    Ball* ball = StartChance(T::Purple);
    EXPECT_EQ(Part<eng::Image>(mm->m_objJPCCaution[2]).GetModifiableMaterial().mainTexture, mm->m_texJPC);
    Report(ball, E::JPC, "JPC_SJPC");
    EXPECT_EQ(mm->m_nGameState, GS::SJPC);
    EXPECT_EQ(MusicClip(), sound->m_BGM[game::Constants::Sound::BGM::SJPC]);
    const eng::Color sjpc = Part<eng::Image>(mm->m_objJPCCaution[0]).color;
    EXPECT_NEAR(sjpc.g, 100.0f / 255.0f, 1e-6f);
    EXPECT_EQ(sjpc.a, 0.0f);
    Report(ball, E::SJPC, "SJP_Step2");
    EXPECT_EQ(mm->m_nGameState, GS::SJPC_UP);
    EXPECT_FALSE(ball->isStopped) << "the second step keeps the ball moving";
    EXPECT_TRUE(Shown(mm->m_objCameraSJPC2));
    EXPECT_FLOAT_EQ(sound->m_AudioSource[1]->pitch(), 1.05f);
    Report(ball, E::SJPC, "SJP_EXJPC");
    EXPECT_EQ(mm->m_nGameState, GS::EXJPC);
    EXPECT_FLOAT_EQ(sound->m_AudioSource[1]->pitch(), 1.08f);
    EXPECT_EQ(mm->m_objJPCBall, &ball->gameObject());
    // Tags of another wheel's event change nothing.
    Report(ball, E::EXJPC, "JPC_Win100");
    EXPECT_EQ(mm->m_nGameState, GS::EXJPC);
}

TEST_F(BallEventTest, ResultHoleOfALaterWheelCountsWhileTheStateIsStillJPC) {
    Ball* ball = StartChance(T::Blue);
    // The result is chosen from event and tag without asking which wheel the state stands for, so
    // the win counts although the SJPC state was never entered.
    Report(ball, E::SJPC, "SJP_Win300");
    EXPECT_EQ(mm->m_nGameState, GS::JPC_WIN_ANIM);
    EXPECT_EQ(mm->g_nJPCWin, 300);
    EXPECT_TRUE(ball->isStopped);
    EXPECT_EQ(ud->m_nPlayJPCnt[game::Constants::Value::WinType::WIN300][0], 1);
}

TEST_F(BallEventTest, VibrationOnlyWhenSwitchedOn) {
    struct Recorder : game::Vibrator {
        int calls = 0;
        void Vibrate(int64_t) override { ++calls; }
    } vibrator;
    game::CommonFunction::SetVibrator(&vibrator);
    ud->m_nVib_JPC = 0;
    Ball* ball = StartChance(T::Blue);
    EXPECT_EQ(vibrator.calls, 0);
    ud->m_nVib_JPC = 1;
    Report(ball, E::JPC, "JPC_SJPC");
    EXPECT_EQ(vibrator.calls, 1);
    // Only the value 1 switches vibration on; 0 and 2 both leave it silent.
    ud->m_nVib_JPC = 2;
    Report(ball, E::SJPC, "SJP_EXJPC");
    EXPECT_EQ(vibrator.calls, 1);
    // The recorder lives on this test's stack, so the pointer must be cleared before it goes out
    // of scope.
    game::CommonFunction::SetVibrator(nullptr);
}

}  // namespace

namespace {

// Every count the game saves, each at the end of its range, grown further by play,
// then saved and loaded by a new launch: none wraps, and the new launch takes the
// files as they are instead of starting a new game.
TEST_F(BallEventTest, CountsAtTheEndOfTheirRangeStayThereAndLoadAfterARestart) {
    constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
    constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
    // One below the end, so that the 50 balls paid by the gold ball have to be cut to 1.
    ud->m_nBallPool = kMax64 - 1;
    ud->m_nInBallTotal = ud->m_nGetBallTotal = kMax64;
    ud->m_nWinJP = ud->m_nWinSJP = ud->m_nWinEXJP = kMax32;
    // With 99 hundredths, even the smallest rate of 1 reaches 100, so a single lost ball carries
    // into all three jackpots, which are already full.
    ud->m_nWinJPUpCnt = ud->m_nWinSJPUpCnt = ud->m_nWinEXJPUpCnt = 99;
    for (auto& row : ud->m_nPlayJPCnt) row.fill(kMax32);
    mm->g_nLeftBallCntBlue = mm->g_nLeftBallCntRed = mm->g_nLeftBallCntPurple = mm->g_nLeftBallCntBlack =
        mm->g_nLeftBallCntGold = kMax32;

    Report(NewBall(T::Gold), E::Get10, "GetArea10");    // pool and get total +50
    Report(NewBall(T::Blue), E::Delete, "DeleteArea");  // every jackpot +1
    Report(NewBall(T::Gold), E::LCB, "LCB_Red");        // red balls owed
    // Saving adds the balls on the field to those owed. One ball of each colour therefore pushes
    // each full count past its end, and the sum has to stop there too.
    for (T colour : {T::Blue, T::Red, T::Purple, T::Black, T::Gold}) NewBall(colour);  // on the field when saved
    Report(StartChance(T::Gold), E::JPC, "JPC_JP");     // a jackpot won: its counter +1, the win ×5

    EXPECT_EQ(ud->m_nBallPool, kMax64) << "+50 stops at the end";
    EXPECT_EQ(ud->m_nGetBallTotal, kMax64);
    EXPECT_EQ(ud->m_nInBallTotal, kMax64);
    EXPECT_EQ(ud->m_nWinSJP, kMax32);
    EXPECT_EQ(ud->m_nWinEXJP, kMax32);
    EXPECT_EQ(ud->m_nPlayJPCnt[game::Constants::Value::WinType::JP][4], kMax32);
    EXPECT_EQ(mm->g_nLeftBallCntRed, kMax32);
    EXPECT_GT(mm->g_nJPCWin, 0) << "a jackpot of 2147483647 won by a gold ball";

    mm->SavePlayData();
    EXPECT_EQ(ud->m_nBallBlue, kMax32) << "pending plus the ball on the field";
    // The capture must exist before the restart, since the loaders write their lines while the new
    // launch starts.
    const eng::LogCapture log;
    Restart();
    for (const char* loader : {"LoadPlayData", "LoadJPPlayData"})
        EXPECT_TRUE(log.Contains(std::string(loader) + ": check values match")) << loader;
    EXPECT_TRUE(game::TextFileManager::TakeKeptAside().empty());
    EXPECT_EQ(ud->m_nBallPool, kMax64);
    EXPECT_EQ(ud->m_nInBallTotal, kMax64);
    EXPECT_EQ(ud->m_nGetBallTotal, kMax64);
    EXPECT_EQ(ud->m_nWinEXJP, kMax32);
    EXPECT_EQ(ud->m_nWinJP, game::Constants::Value::JP::DefaultWin) << "the won jackpot starts again";
    EXPECT_EQ(ud->m_nPlayJPCnt[game::Constants::Value::WinType::JP][4], kMax32);
    EXPECT_EQ(ud->m_nBallBlue, kMax32);
    EXPECT_EQ(ud->m_nBallGold, kMax32);
    EXPECT_GT(mm->g_nLeftBallCntBlue, kMax32 - 60) << "owed again, less what has dropped since the start";
}

}  // namespace
