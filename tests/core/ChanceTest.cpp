// Whole chances, played from ball events through the result states and the payouts
// back to normal play.
#include <gtest/gtest.h>

#include <numeric>

#include "CoreTestScene.h"

namespace {

using coretest::CoreScene;
using coretest::GS;
using game::Ball;
using E = Ball::EVENT;
using T = Ball::TYPE;
namespace WT = game::Constants::Value::WinType;
namespace BGM = game::Constants::Sound::BGM;

// Starts a chance with a ball of a chosen type, reports the hole it falls into, and lets engine
// frames carry the state machine to the payout and back to normal play. A plain win goes through
// the donut device, which waits for a push; jackpots and the 2000 win go through the splash
// sources and end in a result panel; Keep closes a wall and owes blue balls. While waiting for a
// state to end, the fixture can pay released balls at once and tally them per source, so that
// amounts can be checked without simulating their fall.
class ChanceTest : public CoreScene {
protected:
    void SetUp() override {
        CoreScene::SetUp();
        StartGame();
        ClearField();
        // Robot-win sources come first and splash sources after them. PaidFrom relies on this
        // order when it cuts the tally at kRobotSources.
        sources_ = mm->m_objRobotWinSource;
        sources_.insert(sources_.end(), mm->m_objSplashWinSource.begin(), mm->m_objSplashWinSource.end());
        paid_.assign(sources_.size(), 0);
    }
    // Seconds spent in `state`, measured by frames, with released balls paid at once.
    float SecondsIn(GS state, int limit = 20000) {
        int frames = 0;
        while (mm->m_nGameState == state && frames < limit) {
            engine->StepFrame();
            PayReleasedBalls(&paid_, &sources_);
            ++frames;
        }
        return static_cast<float>(frames) / 60.0f;
    }
    // Balls paid so far from each robot-win source, or each splash source.
    std::vector<int> PaidFrom(bool splash) const {
        const auto from = paid_.begin() + (splash ? kRobotSources : 0);
        return {from, from + (splash ? kSplashSources : kRobotSources)};
    }
    int TotalPaidFrom(bool splash) const {
        const std::vector<int> p = PaidFrom(splash);
        return std::accumulate(p.begin(), p.end(), 0);
    }
    // Adds up what the sources still have to release, not what they have already paid.
    int Released(const std::vector<eng::GameObject*>& sources) const {
        int n = 0;
        for (eng::GameObject* s : sources) n += GenLimit(s);
        return n;
    }
    std::vector<eng::GameObject*> Walls() const { return mm->m_objJPCWall; }

    std::vector<eng::GameObject*> sources_;
    std::vector<int> paid_;
};

// ---- Keep -------------------------------------------------------------------------

TEST_F(ChanceTest, KeepByABlueBallOwes50BlueBallsAndClosesItsWall) {
    // The file must be missing now, or its presence after the return to normal play would prove
    // nothing.
    ASSERT_FALSE(Exists("temp0002.csv"));
    Ball* ball = StartChance(T::Blue);
    // The zone's name carries the wall number, counted from 1: Keep_3 closes the wall at index 2
    // and sets the third of the 18 saved flags.
    Report(ball, E::JPC, "JPC_Keep", "Keep_3");
    EXPECT_EQ(mm->m_nGameState, GS::JPC_KEEP_ANIM);
    EXPECT_TRUE(ball->isStopped);
    EXPECT_TRUE(winLabel->isBlock);
    EXPECT_TRUE(Shown(Walls()[2]));
    EXPECT_TRUE(ud->m_nJPCBlocking[2]);
    EXPECT_EQ(Line("temp0005.csv", 4), "0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0") << "the closed wall is saved at once";
    EXPECT_EQ(ud->m_nPlayJPCnt[WT::WIN50][0], 1);

    EXPECT_NEAR(SecondsIn(GS::JPC_KEEP_ANIM), 2.0f, 0.05f);
    EXPECT_EQ(mm->m_nGameState, GS::GO_NOMAL);
    EXPECT_EQ(mm->g_nLeftBallCntBlue, 50);
    EXPECT_EQ(winLabel->lifeTime, 0.0f);
    EXPECT_NEAR(SecondsIn(GS::GO_NOMAL), 1.6f, 0.05f);
    EXPECT_EQ(mm->m_nGameState, GS::Nomal);
    EXPECT_EQ(mm->m_objJPCBall, nullptr);
    EXPECT_FALSE(ball->gameObject().activeSelf());
    EXPECT_TRUE(Exists("temp0002.csv")) << "every later return to normal play saves";
    EXPECT_TRUE(Shown(Walls()[2])) << "a Keep wall stays closed until a jackpot";

    // A new launch rebuilds the scene, so a closed wall can only come from the saved file; its
    // neighbour, which was never closed, must stay open.
    Restart();
    EXPECT_TRUE(Shown(mm->m_objJPCWall[2])) << "the closed walls come back with the saved flags";
    EXPECT_FALSE(Shown(mm->m_objJPCWall[3]));
}

TEST_F(ChanceTest, KeepByAGoldBallIsMultipliedTo250) {
    // The gold ball multiplies by 5: 50 * 5 = 250. A blue ball has factor 1 and skips the multiply
    // state, so the odds pictures begin with red and gold has index 3.
    Ball* ball = StartChance(T::Gold);
    Report(ball, E::JPC, "JPC_Keep", "Keep_7");
    EXPECT_NEAR(SecondsIn(GS::JPC_KEEP_ANIM), 2.0f, 0.05f);
    ASSERT_EQ(mm->m_nGameState, GS::JPC_KEEP_MULTIPLY);
    EXPECT_TRUE(Shown(uiAnim->m_pObj)) << "the odds picture of the gold ball";
    EXPECT_EQ(Part<eng::Image>(uiAnim->m_pObj).sprite, uiAnim->m_pSpriteOdd[3]);
    Seconds(1.1f);
    EXPECT_EQ(mm->g_nJPCWin, 250) << "the score-up multiplies the win one second in";
    // Together with the 1.1 s already run, the multiply state lasts 5 s.
    EXPECT_NEAR(SecondsIn(GS::JPC_KEEP_MULTIPLY), 3.9f, 0.1f);
    EXPECT_EQ(mm->m_nGameState, GS::GO_NOMAL);
    EXPECT_EQ(mm->g_nLeftBallCntBlue, 250);
    EXPECT_TRUE(Shown(Walls()[6]));
    // The win is counted under the hole's own value of 50, in the gold column, and not under the
    // multiplied 250.
    EXPECT_EQ(ud->m_nPlayJPCnt[WT::WIN50][4], 1);
}

TEST_F(ChanceTest, KeepZoneWithoutAWallNumberClosesNoWallButStillPays) {
    // The walls are numbered 1 to 18, so 0 and 19 lie just outside on either side. The other names
    // have no number, no digits, a negative number or nothing after the underscore.
    for (const char* name : {"Keep", "Keep_0", "Keep_19", "Keep_x", "Keep_-3", "Keep_"}) {
        SCOPED_TRACE(name);
        ClearField();
        // The previous case ends on its way back to normal play. The state is reset by hand, so
        // that the next ball starts a chance of its own.
        mm->SetGameState(GS::Nomal);
        Ball* ball = StartChance(T::Blue);
        Report(ball, E::JPC, "JPC_Keep", name);
        EXPECT_EQ(mm->m_nGameState, GS::JPC_KEEP_ANIM);
        for (eng::GameObject* wall : Walls()) EXPECT_FALSE(Shown(wall));
        for (bool flag : ud->m_nJPCBlocking) EXPECT_FALSE(flag);
        EXPECT_FALSE(Exists("temp0005.csv"));
        SecondsIn(GS::JPC_KEEP_ANIM);
        EXPECT_EQ(mm->g_nLeftBallCntBlue, 50);
    }
}

// ---- donut payout -------------------------------------------------------------------

TEST_F(ChanceTest, PurpleBallInWin100IsPaid300ByTheDonutPayoutAfterThePush) {
    const int64_t pool = ud->m_nBallPool;
    Ball* ball = StartChance(T::Purple);
    Report(ball, E::JPC, "JPC_Win100");
    EXPECT_NEAR(SecondsIn(GS::JPC_WIN_ANIM), 5.0f, 0.05f);
    ASSERT_EQ(mm->m_nGameState, GS::JPC_WIN_MULTIPLY);
    EXPECT_NEAR(SecondsIn(GS::JPC_WIN_MULTIPLY), 5.0f, 0.05f);
    // Purple multiplies by 3: 100 * 3 = 300.
    EXPECT_EQ(mm->g_nJPCWin, 300);
    ASSERT_EQ(mm->m_nGameState, GS::GO_DONUT);
    EXPECT_NEAR(SecondsIn(GS::GO_DONUT), 1.6f, 0.05f);
    ASSERT_EQ(mm->m_nGameState, GS::DONUT_DOWN);
    EXPECT_EQ(mm->m_objJPCBall, nullptr) << "the chance ball leaves play as the device comes down";
    EXPECT_EQ(MusicClip(), sound->m_BGM[BGM::JPCWinPay]);
    EXPECT_EQ(Part<game::MoveLerpMng>(mm->m_objRobotWin).s, game::MoveLerpMng::state::go);
    SecondsIn(GS::DONUT_DOWN);
    ASSERT_EQ(mm->m_nGameState, GS::DONUT_GEN);
    SecondsIn(GS::DONUT_GEN);
    ASSERT_EQ(mm->m_nGameState, GS::DONUT_READY);
    // The win is spread evenly over ten sources, 300 / 10 = 30 each. All of them are released
    // before the push, so none remain for it.
    EXPECT_EQ(PaidFrom(false), std::vector<int>(kRobotSources, 30));
    EXPECT_TRUE(Shown(mm->m_objBtnDonutPush));
    Frames(600);
    EXPECT_EQ(mm->m_nGameState, GS::DONUT_READY) << "the device waits for the push for as long as it takes";

    // Stands for the player's press of the push button. It opens the wall and the checker gate,
    // and from here on the payout can end.
    mm->StartRobotWinPusher();
    EXPECT_EQ(mm->m_nGameState, GS::DONUT_PUSH);
    EXPECT_FALSE(Shown(mm->m_objBtnDonutPush));
    EXPECT_FALSE(Shown(mm->m_objSkeltonWall1));
    EXPECT_TRUE(Shown(mm->m_objDonutsPayFinishCheckGate[0]));
    EXPECT_EQ(Released(mm->m_objRobotWinSource), 0) << "nothing was held back";
    // With no released ball passing a checker the payout ends 10 s after the last one.
    mm->g_PayFinishCheckTime = game::Constants::Value::PAY_FINISH_INTERVAL_DONUT;
    EXPECT_NEAR(SecondsIn(GS::DONUT_PUSH), 10.0f, 0.05f);
    ASSERT_EQ(mm->m_nGameState, GS::DONUT_UP);
    EXPECT_EQ(TextOf(mm->m_TMPWinRem), "");
    EXPECT_NEAR(SecondsIn(GS::DONUT_UP), 3.0f, 0.05f);
    EXPECT_EQ(mm->m_nGameState, GS::Nomal);
    EXPECT_EQ(ud->m_nBallPool - pool, 300);
    EXPECT_TRUE(Shown(mm->m_objSkeltonWall1));
    EXPECT_FALSE(Shown(mm->m_objDonutsPayFinishCheckGate[0]));
    EXPECT_EQ(Part<game::MoveLerpMng>(mm->m_objRobotWin).s, game::MoveLerpMng::state::back);
}

TEST_F(ChanceTest, GoldBallInSJPWin500ReleasesFiveHundredAndHoldsTwoThousandForThePush) {
    const int64_t pool = ud->m_nBallPool;
    Ball* ball = StartChance(T::Gold);
    // The ball first moves the chance on to the second wheel, where the 500 hole is.
    Report(ball, E::JPC, "JPC_SJPC");
    Report(ball, E::SJPC, "SJP_Win500");
    ASSERT_EQ(mm->m_nGameState, GS::JPC_WIN_ANIM);
    EXPECT_EQ(ud->m_nPlayJPCnt[WT::WIN500][4], 1);
    for (GS s : {GS::JPC_WIN_ANIM, GS::JPC_WIN_MULTIPLY, GS::GO_DONUT, GS::DONUT_DOWN}) SecondsIn(s);
    ASSERT_EQ(mm->m_nGameState, GS::DONUT_GEN);
    // 500 * 5 = 2500 balls, of which 2000 are kept in g_nJPCWinSub until the push. The first 500
    // give each of the ten sources 50.
    EXPECT_EQ(mm->g_nJPCWin, 2500);
    EXPECT_EQ(mm->g_nJPCWinSub, 2000);
    engine->StepFrame();
    // Skips the four characters of "Pay:" to read the number behind them.
    const int shown = std::stoi(TextOf(mm->m_TMPWinRem).substr(4));
    EXPECT_GT(shown, 2000) << "the label counts what is still to come, the held-back part included";
    EXPECT_LE(shown, 2500);
    SecondsIn(GS::DONUT_GEN);
    ASSERT_EQ(mm->m_nGameState, GS::DONUT_READY);
    EXPECT_EQ(PaidFrom(false), std::vector<int>(kRobotSources, 50));
    EXPECT_EQ(TextOf(mm->m_TMPWinRem), "Pay:2000");
    mm->StartRobotWinPusher();
    // The push hands out the held part, 2000 / 10 = 200 for each source. With the 50 from before,
    // each ends at 250.
    for (eng::GameObject* s : mm->m_objRobotWinSource) EXPECT_EQ(GenLimit(s), 200);
    SecondsIn(GS::DONUT_PUSH);
    EXPECT_EQ(PaidFrom(false), std::vector<int>(kRobotSources, 250));
    EXPECT_EQ(mm->m_nGameState, GS::DONUT_UP);
    ASSERT_TRUE(RunUntilState(GS::Nomal, 300));
    EXPECT_EQ(ud->m_nBallPool - pool, 2500);
}

TEST_F(ChanceTest, PayoutWithoutAnyCheckerPassEndsAfter100Seconds) {
    Ball* ball = StartChance(T::Blue);
    Report(ball, E::JPC, "JPC_Win100");
    ASSERT_TRUE(RunUntilState(GS::DONUT_READY, 1200));
    mm->StartRobotWinPusher();
    int frames = 0;
    // Does not use SecondsIn, because that would pay the released balls. The limit of 7000 frames,
    // about 117 s, leaves room beyond the expected 100 s and still ends the loop if the state
    // never changes.
    while (mm->m_nGameState == GS::DONUT_PUSH && frames < 7000) {
        engine->StepFrame();  // the released balls stay where they are: none reaches a checker
        ++frames;
    }
    EXPECT_NEAR(frames / 60.0f, 100.0f, 0.05f);
}

// ---- splash payout and the jackpot result ---------------------------------------------

TEST_F(ChanceTest, JackpotOf517IsSplitOverTheSplashSourcesAndEntersTheHistory) {
    // 517 does not divide by 5: 517 / 5 = 103 leaves 2, and the middle source takes them, giving
    // 105.
    ud->m_nWinJP = 517;
    const int64_t pool = ud->m_nBallPool;
    Ball* ball = StartChance(T::Blue);
    Report(ball, E::JPC, "JPC_JP");
    ASSERT_EQ(mm->m_nGameState, GS::JPC_JP_ANIM);
    EXPECT_EQ(mm->g_nJPCWin, 517);
    // The reset happens as the win is taken, while g_nJPCWin keeps the amount for the payout.
    EXPECT_EQ(ud->m_nWinJP, 500) << "the jackpot starts again from its default";
    EXPECT_EQ(mm->JPWinType, WT::JP);
    EXPECT_FALSE(Shown(mm->m_objLightAll));
    EXPECT_TRUE(jpLabel->exist);
    EXPECT_TRUE(Shown(jpLabel->m_objJPLogoPanel[0]));
    EXPECT_EQ(MusicClip(), sound->m_BGM[BGM::JPWinAni]);

    // A wall and its flag are set during the animation, so that the opening checked after it has
    // something to undo.
    mm->m_objJPCWall[4]->SetActive(true);
    ud->m_nJPCBlocking[4] = true;
    EXPECT_NEAR(SecondsIn(GS::JPC_JP_ANIM), 5.0f, 0.05f);
    ASSERT_EQ(mm->m_nGameState, GS::GO_SPLASH) << "a blue ball goes straight to the payout";
    EXPECT_FALSE(Shown(mm->m_objJPCWall[4])) << "a jackpot opens every chance wall";
    EXPECT_FALSE(ud->m_nJPCBlocking[4]);
    // The chance light is read before the fade, because the next check compares against this value
    // while the payout light comes up.
    const float jpcLight = LightOf(mm->m_objLightJPC)->intensity;
    SecondsIn(GS::GO_SPLASH);
    EXPECT_LT(LightOf(mm->m_objLightJPC)->intensity, jpcLight);
    EXPECT_FLOAT_EQ(LightOf(mm->m_objLightJPPay)->intensity, 120.0f);
    ASSERT_EQ(mm->m_nGameState, GS::SPLASH_DOWN);
    EXPECT_EQ(MusicClip(), sound->m_BGM[BGM::JPWinPay]);
    EXPECT_FLOAT_EQ(Part<game::Kuruun>(engine->scene().Find("BallLift")).m_spd.y, 8.0f);

    SecondsIn(GS::SPLASH_DOWN);
    ASSERT_EQ(mm->m_nGameState, GS::SPLASH_READY);
    SecondsIn(GS::SPLASH_READY);
    ASSERT_EQ(mm->m_nGameState, GS::SPLASH_PAY) << "the release starts one step after the device is down";
    EXPECT_FALSE(Shown(mm->m_objSkeltonWall1));
    EXPECT_TRUE(Shown(mm->m_objSplashPayFinishCheckGate[0]));
    SecondsIn(GS::SPLASH_PAY);
    EXPECT_EQ(PaidFrom(true), (std::vector<int>{103, 103, 105, 103, 103}));
    ASSERT_EQ(mm->m_nGameState, GS::SPLASH_UP);
    // The gained count is raised by the balls really paid during the splash payout. It matches the
    // win because the fixture pays each released ball.
    EXPECT_EQ(mm->JPWinGet, 517);
    EXPECT_EQ(TextOf(mm->m_TMPWinJPGet), "");
    SecondsIn(GS::SPLASH_UP);
    ASSERT_EQ(mm->m_nGameState, GS::JP_WIN_RESULT);
    EXPECT_FLOAT_EQ(LightOf(mm->m_objLightJPPay)->intensity, 0.0f);
    EXPECT_TRUE(Shown(mm->m_objPanelJPResult));
    EXPECT_EQ(TextOf(mm->m_textJPResultWin), "517");
    EXPECT_EQ(TextOf(mm->m_textJPResultGet), "517");
    EXPECT_EQ(mm->m_spriteJPResultWinType->sprite, mm->m_spriteWinType[WT::JP]);
    EXPECT_EQ(mm->m_spriteJPResultBallType->sprite, mm->m_spriteBallType[0]);
    Frames(600);
    EXPECT_EQ(mm->m_nGameState, GS::JP_WIN_RESULT) << "the result waits for the player";

    // Closing the result does not yet return to normal play when the win enters the history: the
    // state stays JP_WIN_RESULT until the ranking is closed too.
    mm->OnClickJPResultBack();
    EXPECT_FALSE(Shown(mm->m_objPanelJPResult));
    ASSERT_TRUE(Shown(mm->m_objPanelJPRanking)) << "a result that enters the history shows it";
    const game::JPRankingItem& top = Need(mm->m_ListJPRankingItem.at(0));
    EXPECT_EQ(TextOf(top.m_textRank), "1");
    EXPECT_EQ(TextOf(top.m_textWin), "517");
    EXPECT_EQ(TextOf(top.m_textGet), "517");
    EXPECT_EQ(Need(top.m_spriteWinType).sprite, mm->m_spriteWinType[WT::JP]);
    // Unused places still show their rank, with a win of 0 and the dummy picture in place of a win
    // type.
    const game::JPRankingItem& empty = Need(mm->m_ListJPRankingItem.at(1));
    EXPECT_EQ(TextOf(empty.m_textRank), "2");
    EXPECT_EQ(TextOf(empty.m_textWin), "0");
    EXPECT_EQ(Need(empty.m_spriteWinType).sprite, mm->m_spriteDmy);
    EXPECT_EQ(mm->m_nGameState, GS::JP_WIN_RESULT);
    mm->OnClickJPRankingBack();
    EXPECT_EQ(mm->m_nGameState, GS::Nomal);
    EXPECT_TRUE(Shown(mm->m_objLightAll));
    EXPECT_EQ(ud->m_nBallPool - pool, 517);
    EXPECT_EQ(ud->m_pListJPRankingData[0].m_nGet, 517);
}

TEST_F(ChanceTest, ResultThatDoesNotEnterTheHistoryReturnsStraightToNormalPlay) {
    // Fills every place with 900, so that a result of 600 cannot enter, whether it is ranked by
    // win or by balls gained.
    for (auto& entry : ud->m_pListJPRankingData) entry = {WT::JP, 0, 900, 900};
    mm->g_nJPCWin = 600;
    mm->JPWinGet = 600;
    mm->JPWinType = WT::JP;
    // Enters the result state directly. The win, the gain and the type are set before it, since no
    // chance was played to supply them.
    mm->SetGameState(GS::JP_WIN_RESULT);
    mm->OnClickJPResultBack();
    EXPECT_FALSE(Shown(mm->m_objPanelJPRanking));
    EXPECT_EQ(mm->m_nGameState, GS::Nomal);
}

TEST_F(ChanceTest, SplashMusicFollowsTheWinType) {
    struct Case {
        const char* name;
        std::vector<std::pair<E, const char*>> road;
        int32_t music;
        int32_t win;
    };
    // Each road lists the holes in the order the ball meets them, and each event belongs to the
    // wheel of its step. Only the EXJP win has payout music of its own; the fixed 2000 win shares
    // that of the other jackpots.
    const Case cases[] = {
        {"EXJP", {{E::JPC, "JPC_SJPC"}, {E::SJPC, "SJP_EXJPC"}, {E::EXJPC, "EXJPC_EXJP"}}, BGM::EXJPWinPay, 5000},
        {"SJP", {{E::JPC, "JPC_SJPC"}, {E::SJPC, "SJPC_SJP"}}, BGM::JPWinPay, 1500},
        {"2000", {{E::JPC, "JPC_SJPC"}, {E::SJPC, "SJP_EXJPC"}, {E::EXJPC, "EXJPC_Win2000"}}, BGM::JPWinPay, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearField();
        // The case before stops in the middle of its payout. Without this reset the next ball
        // would not begin a chance.
        mm->SetGameState(GS::Nomal);
        Ball* ball = StartChance(T::Blue);
        for (auto [e, tag] : c.road) Report(ball, e, tag);
        EXPECT_EQ(mm->g_nJPCWin, c.win);
        ASSERT_TRUE(RunUntilState(GS::SPLASH_DOWN, 1200));
        EXPECT_EQ(MusicClip(), sound->m_BGM[static_cast<size_t>(c.music)]);
    }
}

TEST_F(ChanceTest, Win2000PlaysOnlyItsEffectAndKeepsTheLightOffUntilNormalPlay) {
    Ball* ball = StartChance(T::Blue);
    Report(ball, E::JPC, "JPC_SJPC");
    Report(ball, E::SJPC, "SJP_EXJPC");
    // Remembered before the win, because the third wheel's music is expected to play on.
    const auto music = MusicClip();
    Report(ball, E::EXJPC, "EXJPC_Win2000");
    ASSERT_EQ(mm->m_nGameState, GS::JPC_JP_ANIM);
    EXPECT_EQ(mm->JPWinType, WT::WIN2000);
    EXPECT_EQ(MusicClip(), music) << "no jackpot music for a fixed win";
    EXPECT_FALSE(jpLabel->exist) << "no jackpot logo for a fixed win";
    EXPECT_FALSE(Shown(mm->m_objLightAll));
    // Runs through the states in order up to the payout. A blue ball has no multiply state, so
    // GO_SPLASH follows the animation directly.
    for (GS s : {GS::JPC_JP_ANIM, GS::GO_SPLASH, GS::SPLASH_DOWN, GS::SPLASH_READY}) SecondsIn(s);
    ASSERT_EQ(mm->m_nGameState, GS::SPLASH_PAY);
    SecondsIn(GS::SPLASH_PAY);
    EXPECT_EQ(TotalPaidFrom(true), 2000);
    EXPECT_EQ(mm->JPWinGet, 2000);
    EXPECT_FALSE(Shown(mm->m_objLightAll));
}

TEST_F(ChanceTest, RedJackpotIsDoubledBeforeThePayout) {
    ud->m_nWinSJP = 1600;
    Ball* ball = StartChance(T::Red);
    Report(ball, E::JPC, "JPC_SJPC");
    Report(ball, E::SJPC, "SJPC_SJP");
    ASSERT_EQ(mm->m_nGameState, GS::SJPC_SJP_ANIM);
    // Logos come in groups of five ball colours: the first five are for JP and the next five for
    // SJP, so red, index 1, is found at 1 + 5 = 6.
    EXPECT_TRUE(Shown(jpLabel->m_objJPLogoPanel[1 + 5])) << "the red SJP logo";
    SecondsIn(GS::SJPC_SJP_ANIM);
    ASSERT_EQ(mm->m_nGameState, GS::JPC_JP_MULTIPLY);
    SecondsIn(GS::JPC_JP_MULTIPLY);
    EXPECT_EQ(mm->m_nGameState, GS::GO_SPLASH);
    // Red multiplies by 2: 1600 * 2 = 3200.
    EXPECT_EQ(mm->g_nJPCWin, 3200);
    EXPECT_EQ(jpLabel->lifeTime, 0.0f);
}

TEST_F(ChanceTest, JackpotAnimationWithoutAChanceBallFallsBackToNormalPlay) {
    for (GS anim : {GS::JPC_JP_ANIM, GS::SJPC_SJP_ANIM, GS::EXJPC_EXJP_ANIM}) {
        mm->m_objJPCBall = nullptr;
        // The animation needs the chance ball's colour, so entering it without a ball already ends
        // in normal play before any frame runs.
        mm->SetGameState(anim);
        EXPECT_EQ(mm->m_nGameState, GS::Nomal);
        EXPECT_FALSE(jpLabel->exist);
    }
}

TEST_F(ChanceTest, BallOfAnotherTypeFinishesItsResultAsBlue) {
    // The chance wheels only expect Blue to Gold; a stray Fire ball must not hang the game.
    Ball* ball = StartChance(T::Fire);
    Report(ball, E::JPC, "JPC_Win100");
    // Blue's factor is 1, so the win stays 100 and the multiply state is skipped. Fire's own
    // multiplier of 0 is not used.
    EXPECT_EQ(mm->WinBallType, static_cast<int32_t>(T::Blue));
    EXPECT_EQ(ud->m_nPlayJPCnt[WT::WIN100][0], 1);
    SecondsIn(GS::JPC_WIN_ANIM);
    EXPECT_EQ(mm->m_nGameState, GS::GO_DONUT);
    EXPECT_EQ(mm->g_nJPCWin, 100);

    ClearField();
    mm->SetGameState(GS::Nomal);
    ball = StartChance(T::Green);
    Report(ball, E::JPC, "JPC_JP");
    EXPECT_TRUE(Shown(jpLabel->m_objJPLogoPanel[0])) << "the blue logo";
    SecondsIn(GS::JPC_JP_ANIM);
    EXPECT_EQ(mm->m_nGameState, GS::GO_SPLASH);
}

TEST_F(ChanceTest, CameraBoardsComeBackAsTheyWereAfterAPayout) {
    // Only the right board is opened, which hides its button. The payout hides the board itself,
    // and the return has to restore this uneven arrangement exactly.
    mm->ShowCameraBoardR();
    EXPECT_FALSE(Shown(mm->m_objBtnCameraBoardR));
    Ball* ball = StartChance(T::Blue);
    Report(ball, E::JPC, "JPC_Win100");
    ASSERT_TRUE(RunUntilState(GS::GO_DONUT, 600));
    EXPECT_FALSE(Shown(mm->m_objCameraBoardR));
    EXPECT_FALSE(Shown(mm->m_objBtnCameraBoardR)) << "the buttons are left alone";
    ASSERT_TRUE(RunUntilState(GS::DONUT_READY, 1200));
    mm->StartRobotWinPusher();
    // Zero ends the push phase without waiting for the 100 s countdown.
    mm->g_PayFinishCheckTime = 0.0f;
    ASSERT_TRUE(RunUntilState(GS::Nomal, 600));
    EXPECT_TRUE(Shown(mm->m_objCameraBoardR));
    EXPECT_FALSE(Shown(mm->m_objBtnCameraBoardR));
    EXPECT_FALSE(Shown(mm->m_objCameraBoardL)) << "a board never opened stays closed";
    EXPECT_TRUE(Shown(mm->m_objBtnCameraBoardL));
}

TEST_F(ChanceTest, EnteringTheCurrentStateAgainDoesNothing) {
    Ball* ball = StartChance(T::Blue);
    // Entering the chance switches this block on. Turned off by hand, it shows whether a second
    // call repeats the entry work.
    mm->m_objLotBlock->SetActive(false);
    mm->SetGameState(GS::JPC);
    EXPECT_FALSE(Shown(mm->m_objLotBlock)) << "no entry actions run again";
    EXPECT_EQ(mm->m_objJPCBall, &ball->gameObject());
}

}  // namespace
