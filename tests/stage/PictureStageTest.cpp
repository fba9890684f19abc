// Each moment the screenshot mode can show is reached in the real game scene, by
// the real state machine and payout devices, within a bounded number of steps.
#include <gtest/gtest.h>

#include "../game/GameSceneFixture.h"
#include "app/pictures/PictureStage.h"
#include "data/DailyBonusManager.h"
#include "engine/scene/RunSettings.h"

namespace {

using gametest::GS;

struct StageCase {
    const char* name;
    GS state;                           // where the game stands when the picture is taken
    eng::GameObject* game::MainManager::*panel;  // shown in the picture, when not null
};

class PictureStageTest : public gametest::GameScene, public ::testing::WithParamInterface<StageCase> {};

TEST_P(PictureStageTest, ReachesItsMomentAndHoldsIt) {
    const StageCase& c = GetParam();
    // As a player's build runs: debug builds (the sanitizer's among them) show the read-outs.
    eng::RunSettings::SetDebugScreen(false);
    Start();
    demo::PictureStage stage;
    std::string error;
    ASSERT_TRUE(stage.Begin(c.name, engine->scene(), error)) << error;
    // Two simulated minutes bound the slowest moment, a jackpot paid out in full.
    ASSERT_TRUE(RunUntil([&] { return stage.Ready(); }, 2 * 60 * 60)) << "state " << static_cast<int>(mm->m_nGameState);
    EXPECT_EQ(mm->m_nGameState, c.state);
    if (c.panel) {
        EXPECT_TRUE((mm->*c.panel)->activeInHierarchy());
    }
    // A player never sees the developer read-outs.
    for (const char* readout : {"Canvas/DebugText", "Canvas/PanelBallPusher/DebugState"})
        EXPECT_FALSE(Find(readout)->activeInHierarchy()) << readout;
    const eng::GameObject* bonus = mm->m_DailyBonusManager->m_objPanelDailyBonus;
    EXPECT_EQ(bonus->activeInHierarchy(), std::string(c.name) == "dailybonus") << "the bonus board shows only in its own picture";
}

INSTANTIATE_TEST_SUITE_P(
    Game, PictureStageTest,
    ::testing::Values(StageCase{"play", GS::Nomal, nullptr}, StageCase{"jpc", GS::JPC, nullptr},
                      StageCase{"keep", GS::JPC_KEEP_ANIM, nullptr},
                      StageCase{"donut", GS::DONUT_READY, &game::MainManager::m_objBtnDonutPush},
                      StageCase{"donutpay", GS::DONUT_PUSH, nullptr}, StageCase{"splash", GS::SPLASH_PAY, nullptr},
                      StageCase{"jpresult", GS::JP_WIN_RESULT, &game::MainManager::m_objPanelJPResult},
                      StageCase{"sjpc", GS::SJPC, nullptr}, StageCase{"exjpc", GS::EXJPC, nullptr},
                      StageCase{"pause", GS::Nomal, &game::MainManager::m_imgBtnResume},
                      StageCase{"quit", GS::Nomal, &game::MainManager::m_objPanelQuit},
                      StageCase{"news", GS::Nomal, &game::MainManager::m_objPanelUpdateMessage},
                      StageCase{"dailybonus", GS::Nomal, nullptr},
                      StageCase{"menu", GS::Nomal, &game::MainManager::m_objPanelMenu},
                      StageCase{"option", GS::Nomal, &game::MainManager::m_objPanelOption},
                      StageCase{"reward", GS::Nomal, &game::MainManager::m_objPanelRewardMenu},
                      StageCase{"jphistory", GS::Nomal, &game::MainManager::m_objPanelJPRanking},
                      StageCase{"jpcounter", GS::Nomal, &game::MainManager::m_objPanelJPCounter},
                      StageCase{"collection1", GS::Nomal, nullptr}, StageCase{"collection2", GS::Nomal, nullptr},
                      StageCase{"collection3", GS::Nomal, nullptr}, StageCase{"collection4", GS::Nomal, nullptr},
                      StageCase{"ranking", GS::Nomal, &game::MainManager::m_objPanelWorldRanking},
                      StageCase{"fairplay", GS::Nomal, nullptr}),
    [](const ::testing::TestParamInfo<StageCase>& p) { return std::string(p.param.name); });

class PictureStageNames : public gametest::GameScene {};

TEST_F(PictureStageNames, UnknownPictureIsRefusedWithItsName) {
    Start();
    demo::PictureStage stage;
    std::string error;
    EXPECT_FALSE(stage.Begin("jackpot", engine->scene(), error));
    EXPECT_NE(error.find("jackpot"), std::string::npos) << error;
}

}  // namespace
