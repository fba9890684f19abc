// The world ranking panel from Enter to the menu: the player's own record, the
// count, the pages, and every way the waiting panel ends.
#include <gtest/gtest.h>

#include "PanelTestScene.h"
#include "data/UserDataManager.h"

namespace rankingtest {
namespace {

// Each test gets its own directory and so starts with an empty store. The directory is declared
// first in order to outlive the scene that uses it.
class PanelWorldRankingTest : public ::testing::Test {
protected:
    ScratchDir dir_;
    PanelScene s_{dir_.path};
};

// Back on the entry switches off the whole panel, not just the entry part of it.
TEST_F(PanelWorldRankingTest, StartsClosedAtTheEntryAndBackCloses) {
    EXPECT_FALSE(s_.root->activeSelf());
    s_.panel->Open();
    EXPECT_TRUE(s_.Shown("Enter"));
    EXPECT_FALSE(s_.Shown("Wait"));
    EXPECT_FALSE(s_.Shown("Menu"));
    ASSERT_TRUE(s_.Click("Enter/BtnBack"));
    EXPECT_FALSE(s_.root->activeSelf());
}

// Follows one successful run: the name is entered, the own record is looked up and saved, then one
// count and three pages fetch 1200 + 1 = 1201 records.
TEST_F(PanelWorldRankingTest, EnterSavesTheOwnRecordThenFetchesEverythingIntoTheMenu) {
    game::UserDataManager saved;  // a fresh game: 1000 balls
    s_.mm->m_UserDataManager = &saved;
    s_.Seed(Records(1200, "other-"));
    s_.panel->Open();
    s_.Find("Enter/NameField")->GetComponent<eng::InputField>()->SetText("たろう");
    ASSERT_TRUE(s_.Click("Enter/BtnEnter"));
    // Checked without stepping a frame: the click itself has to swap the entry for the waiting
    // panel.
    EXPECT_TRUE(s_.Shown("Wait"));
    EXPECT_FALSE(s_.Shown("Enter"));
    EXPECT_EQ(s_.TextOf("Wait/Text"), "ランキングデータを取得しています。");
    EXPECT_TRUE(s_.Shown("Wait/BtnWaitingBack")) << "a way back while the requests run";

    ASSERT_TRUE(s_.WaitingFinished());
    ASSERT_TRUE(s_.Shown("Menu")) << s_.TextOf("Wait/Text");
    EXPECT_FALSE(s_.Shown("Wait"));
    EXPECT_TRUE(s_.Shown("Menu/Mode"));
    EXPECT_EQ(s_.ranking->m_nSerchTotal, 1201) << "the stored records and the player's own";
    EXPECT_EQ(s_.ranking->rankingDataList.size(), 1201u);
    EXPECT_EQ(s_.script->counts, 1);
    EXPECT_EQ(s_.script->finds, 1 + 3) << "the own record's search, then pages of 500, 500 and 201";
    const auto own = std::find_if(s_.ranking->rankingDataList.begin(), s_.ranking->rankingDataList.end(),
                                  [](const game::RankingData& d) { return d.mobileID == "my-device"; });
    // Asserted before the iterator is used, as the end iterator must not be dereferenced.
    ASSERT_NE(own, s_.ranking->rankingDataList.end());
    EXPECT_EQ(own->name, "たろう");
    EXPECT_EQ(s_.ranking->m_UDM, s_.mm->m_UserDataManager);

    ASSERT_TRUE(s_.Click("Menu/Mode/BtnMultiple"));
    EXPECT_TRUE(s_.Shown("Menu/Multiple"));
    EXPECT_EQ(s_.mm->m_nPlayerNum, 1201);
    EXPECT_GE(s_.mm->m_nPlayerRank, 1) << "the player is ranked";
    EXPECT_NE(s_.multiple->m_TextOwnRank->text.find("あなたの順位："), std::string::npos);
    // The controller holds a bare pointer to a local object, which is destroyed before the
    // fixture's scene is.
    s_.mm->m_UserDataManager = nullptr;
}

// 1234567 balls are split into digit 1 and base 123.4567, that is 123.4567 times ten thousand. The
// days become the round count. The collection counts the entries that are not zero: 3 and 1 make
// 2, not 4.
TEST_F(PanelWorldRankingTest, OwnRecordComesFromTheSavedPlayData) {
    game::UserDataManager saved;
    saved.m_nBallPool = 1234567;
    saved.m_nDayCnt = 6;
    saved.m_nPlayJPCnt[0][0] = 3;
    saved.m_nPlayJPCnt[8][4] = 1;
    s_.mm->m_UserDataManager = &saved;
    s_.panel->Open();
    ASSERT_TRUE(s_.Click("Enter/BtnEnter"));
    ASSERT_TRUE(s_.WaitingFinished());
    ASSERT_EQ(s_.ranking->rankingDataList.size(), 1u);
    const game::RankingData& own = s_.ranking->rankingDataList[0];
    // The name field was left untouched, so this is the name stored for an empty entry.
    EXPECT_EQ(own.name, "No Name");
    EXPECT_EQ(own.doubleupDigit, 1);
    EXPECT_FLOAT_EQ(own.doubleupBase, 123.4567f);
    EXPECT_EQ(own.doubleupRoundNum, 6);
    EXPECT_EQ(own.doubleupCollectionNum, 2);
    EXPECT_EQ(s_.mm->m_nDURoundUpNum, 6) << "the own-rank line reads what was submitted";
    s_.mm->m_UserDataManager = nullptr;
}

// Offline, the failure text is there right after the click, with no frame stepped. The second try
// must then behave like a first one, with 30 + 1 records and no duplicates.
TEST_F(PanelWorldRankingTest, NoNetworkShowsTheFailureAndASecondTryFetchesOnce) {
    s_.Seed(Records(30, "o-"));
    s_.network.Set(false);
    s_.panel->Open();
    ASSERT_TRUE(s_.Click("Enter/BtnEnter"));
    EXPECT_EQ(s_.TextOf("Wait/Text"), "ランキングデータの取得に失敗しました。\n通信環境の良い場所でお試し下さい。");
    EXPECT_TRUE(s_.Shown("Wait/BtnWaitingBack"));
    ASSERT_TRUE(s_.Click("Wait/BtnWaitingBack"));
    EXPECT_TRUE(s_.Shown("Enter"));
    EXPECT_FALSE(s_.Shown("Wait"));

    s_.network.Set(true);
    ASSERT_TRUE(s_.Click("Enter/BtnEnter"));
    ASSERT_TRUE(s_.WaitingFinished());
    ASSERT_TRUE(s_.Shown("Menu"));
    for (int i = 0; i < 120; ++i) s_.engine.StepFrame();  // a stray second fetch would have run by now
    // Covers both tries: the offline one never got as far as counting.
    EXPECT_EQ(s_.script->counts, 1);
    EXPECT_EQ(s_.ranking->rankingDataList.size(), 31u) << "every record once";
}

// Cuts the network between two steps of the same run. The save has already succeeded, so the panel
// must notice the loss when it is about to count.
TEST_F(PanelWorldRankingTest, NetworkLostAfterTheSaveEndsInTheFailureNotAHang) {
    s_.panel->Open();
    ASSERT_TRUE(s_.Click("Enter/BtnEnter"));
    // Nothing pending means that the answer to the save has been delivered, not merely that it has
    // arrived.
    ASSERT_TRUE(s_.Pump([&] { return BackendClient::Instance().pending() == 0; }));
    s_.network.Set(false);  // before the count, a second later
    ASSERT_TRUE(s_.WaitingFinished());
    EXPECT_FALSE(s_.Shown("Menu"));
    EXPECT_TRUE(s_.Shown("Wait/BtnWaitingBack"));
    EXPECT_EQ(s_.script->counts, 0);
}

TEST_F(PanelWorldRankingTest, FailedStepsShowTheFailureText) {
    struct Case {
        const char* what;
        int failCounts;
        int failFinds;  // the first find is the own record's search
    };
    const Case cases[] = {{"search", 0, 1}, {"count", 1, 0}, {"page", 0, 2}};
    // All cases share one scene and return to the entry after each failure, so this also shows
    // that a failed run doesn't block the next one.
    for (const Case& c : cases) {
        s_.script->failCounts = c.failCounts;
        s_.script->failFinds = c.failFinds;
        s_.panel->Open();
        ASSERT_TRUE(s_.Click("Enter/BtnEnter")) << c.what;
        ASSERT_TRUE(s_.WaitingFinished()) << c.what;
        EXPECT_FALSE(s_.Shown("Menu")) << c.what;
        EXPECT_EQ(s_.TextOf("Wait/Text"), game::PanelWorldRanking::kTextFailed) << c.what;
        ASSERT_TRUE(s_.Click("Wait/BtnWaitingBack"));
    }
}

// The text has two lines: that the save failed, then the reason. It differs from the text for a
// failed fetch, so the player can tell that the record is not on the board.
TEST_F(PanelWorldRankingTest, AFailedSaveOfTheOwnRecordIsAFailureThePlayerSees) {
    s_.Seed(Records(3, "o-"));
    // Set after seeding, so that it hits the player's own save and not the test's records.
    s_.script->failSaves = 1;
    s_.panel->Open();
    ASSERT_TRUE(s_.Click("Enter/BtnEnter"));
    ASSERT_TRUE(s_.WaitingFinished());
    EXPECT_FALSE(s_.Shown("Menu")) << "no board as if the record were on it";
    EXPECT_EQ(s_.TextOf("Wait/Text"), std::string(game::PanelWorldRanking::kTextSaveFailed) + "\n" +
                                          "サーバーで問題が起きました。しばらくしてからお試し下さい。");
    EXPECT_EQ(s_.script->counts, 0) << "nothing fetched after the failed save";
    EXPECT_TRUE(s_.Shown("Wait/BtnWaitingBack"));
}

// Leaves while the first request is still under way. The entry must come back at once and stay,
// whatever the requests bring later.
TEST_F(PanelWorldRankingTest, TheWayBackCancelsARunningFetch) {
    s_.Seed(Records(3, "o-"));
    s_.panel->Open();
    ASSERT_TRUE(s_.Click("Enter/BtnEnter"));
    EXPECT_TRUE(s_.Shown("Wait/BtnWaitingBack")) << "while the request runs";
    ASSERT_TRUE(s_.Click("Wait/BtnWaitingBack"));
    EXPECT_TRUE(s_.Shown("Enter"));
    EXPECT_FALSE(s_.Shown("Wait"));
    // The answers that still come change no panel, and no fetch starts later.
    for (int i = 0; i < 120; ++i) {
        // Lets outstanding answers arrive before each frame. Late ones are then really delivered
        // during the 120 frames instead of missing the test.
        BackendClient::Instance().WaitIdle(std::chrono::seconds(10));
        s_.engine.StepFrame();
    }
    EXPECT_TRUE(s_.Shown("Enter"));
    EXPECT_FALSE(s_.Shown("Menu"));
    EXPECT_EQ(s_.script->counts, 0);
}

// 3 records and the own one make 4, but the count reports 604, enough for two pages of 500. The
// first page brings only 4, fewer than a full page, and that ends the fetch.
TEST_F(PanelWorldRankingTest, AShortPageEndsTheFetchWhateverTheCountSaid) {
    s_.Seed(Records(3, "o-"));
    s_.script->extraCount = 600;  // more counted than stored
    s_.panel->Open();
    ASSERT_TRUE(s_.Click("Enter/BtnEnter"));
    ASSERT_TRUE(s_.WaitingFinished());
    EXPECT_TRUE(s_.Shown("Menu"));
    EXPECT_EQ(s_.ranking->rankingDataList.size(), 4u);
    EXPECT_EQ(s_.script->finds, 1 + 1) << "the own record's search, one short page, then stop";
}

// Calls the fetch directly, because Enter would save the own record first and the class would no
// longer be empty. With a count of 0 there is nothing to page through.
TEST_F(PanelWorldRankingTest, AnEmptyClassShowsTheMenuWithoutAnyPageRequest) {
    s_.panel->Open();
    s_.root->SetActive(true);
    // Set by hand, as no save has run that could have left a result here.
    s_.ranking->m_nRet = true;
    s_.panel->FetchWorldRanking();
    ASSERT_TRUE(s_.WaitingFinished());
    EXPECT_TRUE(s_.Shown("Menu"));
    EXPECT_EQ(s_.script->finds, 0);
    ASSERT_TRUE(s_.Click("Menu/Mode/BtnMultiple"));
    EXPECT_EQ(s_.multiple->m_TextPlayerTotal->text, "　参加人数：0人");
    EXPECT_EQ(s_.multiple->m_TextMessage->text, "現在このモードに参加者はいません。\n");
}

TEST_F(PanelWorldRankingTest, MenuAndBoardNavigation) {
    s_.panel->Open();
    s_.Find("Menu")->SetActive(true);
    s_.menu->Init();
    ASSERT_TRUE(s_.Click("Menu/Mode/BtnStandard"));
    EXPECT_TRUE(s_.Shown("Menu/Standard"));
    EXPECT_FALSE(s_.Shown("Menu/Mode"));
    // These buttons accept the click but change nothing: the standard board stays and the mode
    // choice stays hidden.
    for (const char* inert : {"Menu/Standard/Choice/BtnHoleNum", "Menu/Standard/Choice/BtnWinNum",
                              "Menu/Standard/Buttons/BtnTweet"}) {
        ASSERT_TRUE(s_.Click(inert));
        EXPECT_TRUE(s_.Shown("Menu/Standard")) << inert;
        EXPECT_FALSE(s_.Shown("Menu/Mode")) << inert;
    }
    ASSERT_TRUE(s_.Click("Menu/Standard/Buttons/BtnBack"));
    EXPECT_TRUE(s_.Shown("Menu/Mode"));
    EXPECT_FALSE(s_.Shown("Menu/Standard"));

    ASSERT_TRUE(s_.Click("Menu/Mode/BtnMultiple"));
    EXPECT_TRUE(s_.Shown("Menu/Multiple"));
    ASSERT_TRUE(s_.Click("Menu/Multiple/Buttons/BtnBack"));
    EXPECT_TRUE(s_.Shown("Menu/Mode"));

    s_.menu->Init();  // again, as every fetch does: still one call per click
    int calls = 0;
    s_.Find("Menu/Mode/BtnBack")->GetComponent<eng::Button>()->onClick.AddListener([&] { ++calls; });
    // Leaving the mode choice closes the whole menu, so the entry has to be switched on again.
    ASSERT_TRUE(s_.Click("Menu/Mode/BtnBack"));
    EXPECT_FALSE(s_.Shown("Menu"));
    EXPECT_TRUE(s_.Shown("Enter")) << "back to the entry, not an empty panel";
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace rankingtest
