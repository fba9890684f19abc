// The game keeps what the player earned when it ends: the back key closes the panel
// on top or asks first, quitting saves everything (what a running payout still owes
// included), and a data folder that cannot be written is shown in the game.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GameSceneFixture.h"
#include "core/MenuHandlers.h"
#include "engine/components/Text.h"
#include "playfield/Ball.h"

namespace gametest {
namespace {

class QuitTest : public GameScene {
protected:
    void TearDown() override {
        eng::Application::ResetQuit();
        eng::Application::SetSavesWritable(true);
        GameScene::TearDown();
    }
    // Normal play with the start-up's panels closed: the update message, and the
    // daily bonus board once its back button has come up.
    void StartQuiet() {
        Start();
        Press("OnClickUpdateMessageBack");
        Seconds(3.5);
        Press("OnClickDayBonusBack");
        Seconds(0.5);
    }
    bool Back() {
        const bool taken = engine->SendBackKey();
        engine->StepFrame();
        return taken;
    }
    bool Shown(const char* path) const {
        const eng::GameObject* o = Find(path);
        return o && o->activeInHierarchy();
    }
    int32_t BlueOnTheField() const {
        int32_t n = 0;
        for (size_t i = 0; i < mm->m_ListBall.size(); ++i)
            n += mm->m_ListBallObj[i]->activeSelf() && mm->m_ListBall[i]->m_Type == game::Ball::TYPE::Blue;
        return n;
    }
};

TEST_F(QuitTest, TheBackKeyClosesThePanelOnTopAndOtherwiseAsksBeforeQuitting) {
    Start();
    Press("OnClickUpdateMessageBack");
    // The daily bonus board of a new day is on top, and keeps the key until its own
    // back button comes up.
    ASSERT_TRUE(Shown("Canvas/PanelDailyBonus"));
    EXPECT_TRUE(Back());
    EXPECT_TRUE(Shown("Canvas/PanelDailyBonus"));
    EXPECT_FALSE(Shown("Canvas/PanelQuit"));
    Seconds(3.5);
    EXPECT_TRUE(Back());
    EXPECT_FALSE(Shown("Canvas/PanelDailyBonus"));
    EXPECT_FALSE(Shown("Canvas/PanelQuit"));
    struct Case {
        const char* name;
        std::function<void()> open;
        const char* panel;  // closed by the key
        const char* under;  // still open after it, if any
    };
    const Case cases[] = {
        {"menu", [&] { mm->OnClickMenu(); }, "Canvas/PanelMenu", nullptr},
        {"option over the menu", [&] { mm->OnClickMenu(); mm->OnClickMenuOption(); }, "Canvas/PanelOption",
         "Canvas/PanelMenu"},
        {"history", [&] { mm->ShowJPRanking(); }, "Canvas/PanelJPRanking", nullptr},
        {"advert gift", [&] { mm->ShowRewardMenu(); }, "Canvas/PanelRewardMenu", nullptr},
        {"chance statistics", [&] { mm->ShowJPCCounter(); }, "Canvas/PanelJPCounter", nullptr},
        {"the quit question itself", [&] { Back(); }, "Canvas/PanelQuit", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        engine->StepFrame();
        ASSERT_TRUE(Shown(c.panel));
        EXPECT_TRUE(Back());
        EXPECT_FALSE(Shown(c.panel));
        if (c.under) {
            EXPECT_TRUE(Shown(c.under)) << "one key, one panel";
            EXPECT_TRUE(Back());
            EXPECT_FALSE(Shown(c.under));
        }
        EXPECT_FALSE(Shown("Canvas/PanelQuit")) << "closing a panel asks nothing";
        EXPECT_FALSE(eng::Application::quitRequested());
    }
    // Nothing open: the question, and its yes ends the game.
    EXPECT_TRUE(Back());
    ASSERT_TRUE(Shown("Canvas/PanelQuit"));
    const eng::Text* question = Find("Canvas/PanelQuit/Box/Heading")->GetComponent<eng::Text>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->text, "ゲームを終了しますか？");
    EXPECT_TRUE(Press("OnClickQuitYes"));
    EXPECT_TRUE(eng::Application::quitRequested());
    EXPECT_FALSE(Shown("Canvas/PanelQuit"));
}

// What the save on quitting keeps, by what was running: the pool, the balls on the
// field and pending, and the part of a won payout not yet released.
TEST_F(QuitTest, QuittingSavesEverythingAndWhatARunningPayoutStillOwes) {
    struct Case {
        const char* name;
        std::function<void()> reach;
        std::function<int32_t()> owed;
    };
    const Case cases[] = {
        {"normal play", [] {}, [] { return 0; }},
        {"a red ball's win still in its animation",
         [&] {
             mm->g_nJPCWin = 200;
             mm->WinBallType = static_cast<int32_t>(game::Ball::TYPE::Red);
             mm->SetGameState(GS::JPC_WIN_ANIM);
         },
         [] { return 400; }},
        {"a donut payout half released",
         [&] {
             mm->g_nJPCWin = 620;
             mm->SetGameState(GS::GO_DONUT);
             ASSERT_TRUE(RunUntil([&] { return mm->m_nGameState == GS::DONUT_GEN; }, 600));
             Seconds(1.0);
         },
         [&] { return game::MenuHandlers(*mm).OwedByRunningPayout(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartQuiet();
        Seconds(2.0);
        ud->m_nBallPool = 4321;
        c.reach();
        const int32_t owed = c.owed();
        if (std::string(c.name) == "a donut payout half released") {
            EXPECT_GT(owed, 100) << "most of it";
            EXPECT_LT(owed, 620);
        }
        const int32_t expectedBlue = mm->g_nLeftBallCntBlue + BlueOnTheField() + owed;
        engine->SendApplicationQuit();
        EXPECT_EQ(ud->m_nBallBlue, expectedBlue);
        // The next start finds it all.
        engine.reset();
        Start();
        EXPECT_EQ(ud->m_nBallPool, 4321);
        EXPECT_EQ(ud->m_nBallBlue, expectedBlue) << "as read from the saves";
        engine.reset();
    }
}

TEST_F(QuitTest, AnUnwritableDataFolderIsShownInTheGame) {
    for (const bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "writable" : "unwritable");
        eng::Application::SetSavesWritable(writable);
        StartQuiet();
        ASSERT_NE(Find("Canvas/SaveNotice"), nullptr);
        EXPECT_EQ(Shown("Canvas/SaveNotice"), !writable);
        const eng::Text* text = Find("Canvas/SaveNotice/Text")->GetComponent<eng::Text>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text, "セーブできません");
        engine.reset();
    }
}

}  // namespace
}  // namespace gametest
