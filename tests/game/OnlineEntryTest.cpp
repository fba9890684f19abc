// The ways from the game scene to the world ranking and the accounts, as a player
// takes them: the menu's row, the play panel's button, and back again.
#include <gtest/gtest.h>

#include <fstream>

#include "GameSceneFixture.h"
#include "engine/components/Text.h"
#include "ranking/AccountScenes.h"
#include "ranking/BackendClient.h"
#include "ranking/LocalStore.h"

namespace gametest {
namespace {

// Each test gets its own client in the process-wide slot that the scene's code reads through
// BackendClient::Instance(). Buttons are found by path and clicked as a player would, while
// Press() names a handler directly.
class OnlineEntryTest : public GameScene {
protected:
    void SetUp() override {
        GameScene::SetUp();
        // A client of this test's own, over an embedded store in its data folder.
        game::BackendClient::SetInstance(std::make_unique<game::BackendClient>(
            std::make_unique<game::LocalStore>((data.path / game::LocalStore::kFileName).string())));
    }
    // The reverse of SetUp(): the client outlasts the base's teardown, and clearing the slot keeps
    // a store in this test's folder from reaching the next test.
    void TearDown() override {
        GameScene::TearDown();
        game::BackendClient::SetInstance(nullptr);
    }
    // False if the object is missing, inactive or without a Button, or if Click() refuses. A frame
    // is stepped in every case, so the caller's next check sees what the click led to.
    bool ClickAt(const std::string& path) {
        eng::GameObject* o = Find(path);
        eng::Button* b = o && o->activeInHierarchy() ? o->GetComponent<eng::Button>() : nullptr;
        const bool clicked = b && b->Click();
        engine->StepFrame();
        return clicked;
    }
    // A path that names nothing reads the same as a hidden panel.
    bool Shown(const std::string& path) const {
        const eng::GameObject* o = Find(path);
        return o && o->activeInHierarchy();
    }
};

TEST_F(OnlineEntryTest, TheMenuAndThePlayPanelOpenTheWorldRanking) {
    Start();
    ASSERT_FALSE(Shown("Canvas/PanelWorldRanking"));
    ASSERT_TRUE(Press("OnClickMenu"));
    EXPECT_EQ(Find("Canvas/PanelMenu/AccountName")->GetComponent<eng::Text>()->text, "アカウント：未登録");
    ASSERT_TRUE(ClickAt("Canvas/PanelMenu/BtnWorldRanking"));
    EXPECT_FALSE(Shown("Canvas/PanelMenu")) << "the menu closes";
    EXPECT_TRUE(Shown("Canvas/PanelWorldRanking/Enter"));
    ASSERT_TRUE(ClickAt("Canvas/PanelWorldRanking/Enter/BtnBack"));
    EXPECT_FALSE(Shown("Canvas/PanelWorldRanking"));

    // The first visit was left without entering, so this second way in still starts at the Enter
    // page.
    ASSERT_TRUE(ClickAt("Canvas/PanelBallPusher/PanelPlaying/BtnWorldRanking"));
    EXPECT_TRUE(Shown("Canvas/PanelWorldRanking/Enter"));
    // Entering saves the player's record and lists it, under the installation's account.
    ASSERT_TRUE(ClickAt("Canvas/PanelWorldRanking/Enter/BtnEnter"));
    ASSERT_TRUE(RunUntil([&] { return Shown("Canvas/PanelWorldRanking/Menu"); }, 600));
    // Asserted first, as the next line dereferences the user.
    ASSERT_TRUE(game::BackendClient::Instance().currentUser());
    EXPECT_TRUE(game::BackendClient::Instance().currentUser()->anonymous);
    ASSERT_TRUE(ClickAt("Canvas/PanelWorldRanking/Menu/Mode/BtnBack"));
    ASSERT_TRUE(Press("OnClickMenu"));
    // The label is read again after reopening the menu: an anonymous account shows as a guest,
    // still unregistered.
    EXPECT_EQ(Find("Canvas/PanelMenu/AccountName")->GetComponent<eng::Text>()->text, "アカウント：ゲスト（未登録）");
}

TEST_F(OnlineEntryTest, TheAccountScenesOpenFromTheMenuAndReturnToTheGame) {
    eng::Application::SetSceneRoot((std::filesystem::path(BALLPUSHER_SOURCE_DIR) / "scenes").string());
    Start();
    eng::SceneLoader::Install(*engine);
    // An arbitrary value to recognise after the round trip through the sign-in scene.
    ud->m_nBallPool = 4321;
    ASSERT_TRUE(Press("OnClickMenu"));
    ASSERT_TRUE(ClickAt("Canvas/PanelMenu/BtnAccount"));
    engine->StepFrame();
    ASSERT_EQ(engine->activeSceneName(), game::AccountScenes::kSignInScene);
    ASSERT_TRUE(ClickAt("Canvas/PanelSignIn/BtnBack"));
    engine->StepFrame();
    EXPECT_EQ(engine->activeSceneName(), "game");
    // The scene was replaced, so the fixture's pointers into the old one must be looked up again
    // before use.
    mm = engine->scene().FindObjectOfType<MainManager>(true);
    ud = engine->scene().FindObjectOfType<game::UserDataManager>(true);
    ASSERT_NE(mm, nullptr);
    ASSERT_NE(ud, nullptr);
    ASSERT_TRUE(RunUntil([&] { return mm->m_nGameState == GS::Nomal; }, 600));
    EXPECT_EQ(ud->m_nBallPool, 4321) << "the play data was saved on the way out";
}

}  // namespace
}  // namespace gametest
