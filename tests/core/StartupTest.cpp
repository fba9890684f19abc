// Start-up, screen layout, the fixed-step loop, pause and the periodic save.
#include <gtest/gtest.h>

#include "CoreTestScene.h"
#include "core/ScreenLayout.h"

namespace {

using coretest::CoreScene;
using coretest::GS;
using game::Ball;
using game::MainManager;
using game::ScreenLayout;

// One screen and the figures expected for it. The safe area, unsafe height and banner are in
// screen pixels. The canvas and panel figures are in canvas units, on a canvas always 720 wide.
struct LayoutCase {
    int width, height;
    eng::Rect safeArea;
    float widthRate, aspect;
    int canvasHeight, unsafe, banner, mainHeight, mainPos, subPos;
};

TEST(ScreenLayoutTest, FiguresOfTypicalScreens) {
    // The first row works out as follows: the rate is 720 / 1080 = 0.6667 and the canvas 2340 *
    // 0.6667 = 1560 high. The 90 unsafe pixels become 60 units and the 150 of the banner 100,
    // which leaves 1560 - 60 - 100 = 1400 for the panel. Its centre is at half of that, 700, or
    // 800 when raised by the banner. In the last row the lower strip of 40 pixels raises the panel
    // by about 27 more, and fractions are dropped, giving 682.
    const LayoutCase cases[] = {
        // A tall phone with a notch: 90 pixels outside the safe area, all at the top; the
        // panel stands on the banner and ends under the notch.
        {1080, 2340, {0, 0, 1080, 2250}, 0.6667f, 2.1667f, 1560, 90, 150, 1400, 800, 700},
        {720, 1280, {0, 0, 720, 1280}, 1.0f, 1.7778f, 1280, 0, 100, 1180, 690, 590},
        // Narrower than one banner width: nothing is reserved for the banner.
        {300, 600, {0, 0, 300, 600}, 2.4f, 2.0f, 1440, 0, 0, 1440, 720, 720},
        // Unsafe strips at both ends count together; the panel starts above the lower one.
        {1080, 1920, {0, 40, 1080, 1820}, 0.6667f, 1.7778f, 1280, 100, 150, 1113, 682, 556},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const ScreenLayout l = ScreenLayout::Compute(c.width, c.height, 400.0f, c.safeArea);
        // The two ratios are listed to four decimals, so they are compared with a tolerance. The
        // other figures are whole numbers and must match exactly.
        EXPECT_NEAR(l.widthRate, c.widthRate, 1e-4f);
        EXPECT_NEAR(l.aspect, c.aspect, 1e-4f);
        EXPECT_EQ(l.canvasHeight, c.canvasHeight);
        EXPECT_EQ(l.unsafeHeight, c.unsafe);
        EXPECT_EQ(l.admobHeight, c.banner);
        EXPECT_EQ(l.panelMainHeight, c.mainHeight);
        EXPECT_EQ(l.panelMainPosY, c.mainPos);
        EXPECT_EQ(l.panelSubPosY, c.subPos);
    }
}

TEST(ScreenLayoutTest, ZeroWidthScreenGivesFiguresInsteadOfADivisionByZero) {
    const ScreenLayout l = ScreenLayout::Compute(0, 1280, 0.0f, {0, 0, 0, 1280});
    EXPECT_EQ(l.admobHeight, 0);
    // The canvas height is the screen height times this rate, so it has to stay above zero even
    // here.
    EXPECT_GT(l.widthRate, 0.0f);
}

TEST_F(CoreScene, StartUpLaysOutThePanelsForTheScreen) {
    // The layout is worked out during start-up, so the screen must be in the engine before
    // StartGame. It has the size and safe area of the first table row, and the same figures are
    // expected although its density is 440 and not 400.
    screen = {1080, 2340, 440.0f, {0, 0, 1080, 2250}};
    engine->screen() = screen;
    StartGame();
    EXPECT_EQ(MainManager::g_ScreenWidth, 1080);
    EXPECT_EQ(MainManager::DEF_CANVAS_HEIGHT, 1560);
    EXPECT_EQ(MainManager::g_AdmobHeight, 150);
    EXPECT_EQ(MainManager::g_PanelMainCommonHeight, 1400);
    const auto* main = panel->gameObject().GetComponent<eng::RectTransform>();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->sizeDelta, eng::Vec2(720.0f, 1400.0f));
    EXPECT_EQ(main->anchoredPosition, eng::Vec2(0.0f, 800.0f)) << "on the banner, its top under the notch";
    const auto* playing = panel->m_objPanelPlaying->GetComponent<eng::RectTransform>();
    ASSERT_NE(playing, nullptr);
    EXPECT_EQ(playing->sizeDelta, eng::Vec2(720.0f, 1400.0f));
    // The inner panel is as large as the main one but sits at 700, half its height, without the
    // 100 units of the banner.
    EXPECT_EQ(playing->anchoredPosition, eng::Vec2(0.0f, 700.0f));
    const eng::GameObject* debugObj = engine->scene().Find("Canvas/DebugText");
    ASSERT_NE(debugObj, nullptr);
    const auto* diagnostic = debugObj->GetComponent<eng::Text>();
    ASSERT_NE(diagnostic, nullptr);
    EXPECT_NE(diagnostic->text.find("1080x2340"), std::string::npos) << diagnostic->text;
}

TEST_F(CoreScene, FirstLaunchStartsFromTheDefaultsAndShowsThemInFullWidthDigits) {
    StartGame();
    EXPECT_EQ(MainManager::inst, mm);
    EXPECT_EQ(mm->m_nPlayerState, MainManager::PLAYER_STATE::Game);
    EXPECT_EQ(mm->m_ListBallObj.size(), 1200u);
    EXPECT_EQ(mm->m_ListKuruun.size(), 9u) << "the wheels are collected when the game leaves its start state";
    EXPECT_EQ(ballPoolText->text, "０００００００１０００");
    EXPECT_EQ(TextOf(mm->m_TMPWinJP), "500.0");
    EXPECT_EQ(TextOf(mm->m_TMPWinSJP), "1500.0");
    EXPECT_EQ(TextOf(mm->m_TMPWinEXJP), "5000.0");
    EXPECT_EQ(vibeText->text, "ＯＦＦ") << "a new settings file has vibration off";
    EXPECT_EQ(TextOf(debugText), "Nomal");
    // The packaged news is new to a first launch; the next launch has seen it.
    EXPECT_TRUE(Shown(mm->m_objPanelUpdateMessage));
    EXPECT_EQ(TextOf(mm->m_TMPUpdateMessage), ud->m_nStrNews);
    EXPECT_FALSE(ud->m_nStrNews.empty());
    // The saved blue balls are owed to the field and start dropping.
    EXPECT_GE(mm->g_nLeftBallCntBlue, 148);
    // The count is a range because balls leave it as they drop: of the 150 owed, up to two may
    // have gone while StartGame ran its frames.
    EXPECT_LE(mm->g_nLeftBallCntBlue, 150);
    for (eng::GameObject* hidden : {mm->m_objPanelMenu, mm->m_objPanelJPResult, mm->m_objPanelJPRanking,
                                    mm->m_objBtnDonutPush, mm->m_objCameraBoardR, mm->m_objCameraJPC})
        EXPECT_FALSE(Shown(hidden)) << hidden->name();
    EXPECT_TRUE(Shown(mm->m_objCameraLCB));
    EXPECT_TRUE(Shown(mm->m_objBtnCameraBoardR));
    EXPECT_FALSE(Exists("temp0002.csv")) << "the first normal play after start-up saves nothing";

    Restart();
    // That the news has been seen must be remembered from one launch to the next, or the message
    // would return each time.
    EXPECT_FALSE(Shown(mm->m_objPanelUpdateMessage));
}

TEST_F(CoreScene, SavedOptionsShowAtStart) {
    // Each round writes a whole settings file and launches again, as the file is read at start-up.
    // Just the last field differs between the rounds, while the two volumes show that each field
    // reaches its own slider and sound value.
    for (auto [saved, label] : {std::pair{"1", "ＯＮ"}, std::pair{"0", "ＯＦＦ"}}) {
        SCOPED_TRACE(saved);
        Put("temp0001.csv", std::string(coretest::kBom) + "1,0.25,0.5," + saved + "\n");
        Restart();
        EXPECT_EQ(vibeText->text, label);
        EXPECT_FLOAT_EQ(mm->m_sliderSEVol->value(), 0.25f);
        EXPECT_FLOAT_EQ(mm->m_sliderBGMVol->value(), 0.5f);
        EXPECT_FLOAT_EQ(sound->MasVolSE, 0.25f);
        EXPECT_FLOAT_EQ(sound->MasVolBGM, 0.5f);
    }
}

TEST_F(CoreScene, MobileIdentifierIsThisInstallationsAndStaysAcrossLaunches) {
    StartGame();
    const std::string first = mm->m_nMobileID;
    EXPECT_NE(first, MainManager::kPlaceholderMobileID);
    EXPECT_EQ(first.size(), 32u);
    Restart();
    // Restart starts the game anew on the same data folder, so an equal identifier must have come
    // from the file kept there.
    EXPECT_EQ(mm->m_nMobileID, first);
}

TEST_F(CoreScene, BallsOnTheFieldAreSavedAsPendingBallsAndComeBack) {
    StartGame();
    // Clears what start-up left behind, so that the saved numbers come from the balls made here
    // alone.
    ClearField();
    mm->g_nLeftBallCntRed = 4;
    NewBall(Ball::TYPE::Blue);
    NewBall(Ball::TYPE::Blue);
    NewBall(Ball::TYPE::Gold);
    NewBall(Ball::TYPE::Green);  // no colour of its own: not saved
    Ball* paused = NewBall(Ball::TYPE::Red);
    paused->SetEnabled(false);  // a ball whose behaviour is off is not counted
    mm->SavePlayData();
    EXPECT_EQ(ud->m_nBallBlue, 2);
    // What is saved is the number owed plus the balls active in that colour. Red has 4 owed, and
    // the switched-off ball does not make it 5. Blue has none owed and 2 on the field.
    EXPECT_EQ(ud->m_nBallRed, 4);
    EXPECT_EQ(ud->m_nBallGold, 1);

    Restart();
    // After the launch some of the saved balls may already have dropped, so the owed and the
    // active ones are added up. Neither number alone would be steady.
    EXPECT_EQ(mm->g_nLeftBallCntBlue + ActiveBallsOf(Ball::TYPE::Blue), 2);
    EXPECT_EQ(mm->g_nLeftBallCntRed + ActiveBallsOf(Ball::TYPE::Red), 4);
}

TEST_F(CoreScene, PeriodicSaveComesTenSecondsAndOneStepApartInNormalPlay) {
    StartGame();
    ASSERT_FALSE(Exists("temp0002.csv"));
    // The frames run by StartGame have already moved the timer, so it is set back to count from a
    // known point.
    mm->m_nSaveTimer = 0.0f;
    Frames(600);  // 600 steps bring the timer to 10 s; the save comes at the next
    EXPECT_FALSE(Exists("temp0002.csv"));
    Frames(1);
    EXPECT_TRUE(Exists("temp0002.csv"));
    // The timer returns to exactly 0 in the step that saves, and the time beyond 10 seconds is not
    // carried over.
    EXPECT_EQ(mm->m_nSaveTimer, 0.0f);
}

TEST_F(CoreScene, StepCounterWrapsAfter100000) {
    StartGame();
    // The value 100000 itself is still reached and the wrap comes one step later, so a full round
    // takes 100001 steps. FixedUpdate is called directly to move exactly one step at a time.
    MainManager::g_nIntCounter = 99999;
    mm->FixedUpdate();
    EXPECT_EQ(MainManager::g_nIntCounter, 100000);
    mm->FixedUpdate();
    EXPECT_EQ(MainManager::g_nIntCounter, 0);
    mm->FixedUpdate();
    EXPECT_EQ(MainManager::g_nIntCounter, 1);
}

TEST_F(CoreScene, PauseFreezesTheLoopAndTheEngineClock) {
    StartGame();
    mm->SetPause();
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    EXPECT_FALSE(Shown(mm->m_imgBtnPause));
    EXPECT_TRUE(Shown(mm->m_imgBtnResume));
    const int32_t counter = MainManager::g_nIntCounter;
    const int32_t pending = mm->g_nLeftBallCntBlue;
    const float sky = eng::RenderSettings::skybox()->GetFloat("_Rotation");
    // The direct calls show that the loop itself does nothing while paused, even if it is run. The
    // frames after them show the same through the engine, whose clock stands still.
    for (int i = 0; i < 20; ++i) mm->FixedUpdate();
    Frames(20);
    EXPECT_EQ(MainManager::g_nIntCounter, counter);
    EXPECT_EQ(mm->g_nLeftBallCntBlue, pending);
    EXPECT_EQ(eng::RenderSettings::skybox()->GetFloat("_Rotation"), sky);

    // The same call ends the pause. One frame then makes exactly one step, so the time spent
    // paused is not caught up.
    mm->SetPause();
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    Frames(1);
    EXPECT_EQ(MainManager::g_nIntCounter, counter + 1);
}

TEST_F(CoreScene, SkyTurnsAndTheChanceCameraFollowsTheChanceBall) {
    StartGame();
    const float before = eng::RenderSettings::skybox()->GetFloat("_Rotation");
    Frames(60);
    // 60 steps turn the sky by 0.6, which is 0.01 a step.
    EXPECT_NEAR(eng::RenderSettings::skybox()->GetFloat("_Rotation") - before, 0.6f, 1e-3f);

    ClearField();
    Ball* ball = StartChance(Ball::TYPE::Blue);
    ball->transform().SetPosition({1.0f, 2.0f, 3.0f});
    mm->FixedUpdate();
    const eng::Transform& cam = mm->m_objJPCBallCamera->transform();
    // The ball is at (1, 2, 3) and the camera at (1, 3, 2), one unit above it and one behind along
    // z. With both offsets equal, a downward tilt of 45 degrees points it straight at the ball.
    EXPECT_NEAR(glm::distance(cam.position(), eng::Vec3(1.0f, 3.0f, 2.0f)), 0.0f, 1e-4f);
    EXPECT_NEAR(cam.eulerAngles().x, 45.0f, 1e-3f);
}

}  // namespace
