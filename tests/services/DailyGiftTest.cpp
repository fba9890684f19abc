// The daily advert gift end to end: the game's controller and saved data, the
// advertising wrapper started by Bootstrap, and the house adverts standing in for
// the advert network.
#include <gtest/gtest.h>

#include "FakeAdvertisingClient.h"
#include "ScratchDir.h"
#include "engine/components/Button.h"
#include "services/AdMob.h"
#include "services/AdvertisingSettings.h"
#include "services/Bootstrap.h"
#include "services/DailyAdReward.h"
#include "services/HouseAdClient.h"
#include "services/HouseAdOverlay.h"
#include "services/HouseRewardedAdPanel.h"
#include "tests/core/CoreTestScene.h"

namespace {

using coretest::CoreScene;
using game::AdMob;
using game::DailyAdReward;

class DailyGiftTest : public CoreScene {
protected:
    static constexpr float kAdvertSeconds = 3.0f;

    void SetUp() override {
        game::AdvertisingClient::Install(
            std::make_unique<game::HouseAdClient>(game::HouseAdDef{kAdvertSeconds, "coins", 5000.0}));
        CoreScene::SetUp();
    }
    void TearDown() override {
        AdMob::Shutdown();
        CoreScene::TearDown();
        game::AdvertisingClient::Install(nullptr);
    }

    // The game with its advertising wrapper started and the first advert loaded.
    void StartWithAdverts() {
        StartGame();
        AddBootstrap();
        Frames(3);
        ASSERT_NE(AdMob::inst, nullptr);
        ASSERT_TRUE(AdLoaded());
    }
    void AddBootstrap() { engine->scene().CreateObject("Bootstrap").AddComponent<game::Bootstrap>(); }
    bool AdLoaded() const { return AdMob::inst && AdMob::inst->rewardedAd && AdMob::inst->rewardedAd->IsLoaded(); }
    game::HouseRewardedAdPanel& AdPanel() { return game::HouseAdOverlay::RewardedPanel(); }
    DailyAdReward Reward() { return DailyAdReward(*mm); }
    std::string GiftLine() const { return Line("temp0007.csv", 3); }

    // The player opens the menu and the reward menu and presses the watch control.
    void OpenAndWatch() {
        mm->m_objPanelMenu->SetActive(true);
        Reward().ShowRewardMenu();
        ASSERT_TRUE(Shown(mm->m_objPanelRewardMenu));
        Reward().ShowRewardAd();
        ASSERT_TRUE(AdPanel().showing());
    }
    // The next launch, `days` later at the same time of day.
    void NextLaunch(int days) {
        now += std::chrono::days{days};
        Restart();
        AddBootstrap();
        Frames(3);
    }

    servicestest::NoAdvertisingEnvironment noEnvironment;
};

TEST_F(DailyGiftTest, WatchingToTheEndGrantsOneHundredGoldBallsOncePerDay) {
    StartWithAdverts();
    ASSERT_EQ(ud->m_nGift, 1);
    EXPECT_FALSE(Shown(mm->m_objBtnRewardCheckMark));

    OpenAndWatch();
    EXPECT_FALSE(Shown(mm->m_objPanelRewardMenu));
    EXPECT_FALSE(Shown(mm->m_objPanelMenu));
    const int32_t gold = mm->g_nLeftBallCntGold;  // the game stands still while the advert runs
    Seconds(kAdvertSeconds + 0.1f);
    EXPECT_EQ(mm->g_nLeftBallCntGold, gold + 100) << "the advert's own reward amount does not count";
    EXPECT_EQ(ud->m_nGift, 0);
    EXPECT_EQ(GiftLine(), "0") << "the day file is written at once";
    EXPECT_TRUE(Shown(mm->m_objBtnRewardCheckMark));

    AdPanel().m_btnClose->Click();
    Frames(1);
    EXPECT_TRUE(AdLoaded()) << "the next advert is loaded right away";
    Reward().ShowRewardMenu();
    EXPECT_FALSE(Shown(mm->m_objPanelRewardMenu)) << "the day's gift is used";

    // Later the same day: still used, and the check mark says so from the start.
    NextLaunch(0);
    EXPECT_EQ(ud->m_nGift, 0);
    EXPECT_TRUE(Shown(mm->m_objBtnRewardCheckMark));
    Reward().ShowRewardMenu();
    EXPECT_FALSE(Shown(mm->m_objPanelRewardMenu));

    // The next calendar day: available again, and watching grants it again.
    NextLaunch(1);
    EXPECT_EQ(ud->m_nGift, 1);
    EXPECT_FALSE(Shown(mm->m_objBtnRewardCheckMark));
    ASSERT_TRUE(AdLoaded());
    OpenAndWatch();
    const int32_t goldDay2 = mm->g_nLeftBallCntGold;
    Seconds(kAdvertSeconds + 0.1f);
    EXPECT_EQ(mm->g_nLeftBallCntGold, goldDay2 + 100);
    EXPECT_EQ(GiftLine(), "0");
}

TEST_F(DailyGiftTest, ClosingEarlyGrantsNothingAndLeavesTheGiftAvailable) {
    StartWithAdverts();
    const std::string dayFile = Get("temp0007.csv");
    OpenAndWatch();
    const int32_t gold = mm->g_nLeftBallCntGold;
    Seconds(kAdvertSeconds / 2.0f);
    AdPanel().m_btnClose->Click();
    EXPECT_EQ(mm->g_nLeftBallCntGold, gold);
    EXPECT_EQ(ud->m_nGift, 1);
    EXPECT_EQ(Get("temp0007.csv"), dayFile);
    EXPECT_FALSE(Shown(mm->m_objPanelRewardMenu)) << "both menus stay hidden";
    EXPECT_FALSE(Shown(mm->m_objPanelMenu));
    EXPECT_FALSE(Shown(mm->m_objBtnRewardCheckMark));

    Frames(1);
    Reward().ShowRewardMenu();
    EXPECT_TRUE(Shown(mm->m_objPanelRewardMenu)) << "the gift can still be taken today";
    Reward().OnClickRewardBack();
    EXPECT_FALSE(Shown(mm->m_objPanelRewardMenu));
}

TEST_F(DailyGiftTest, WatchControlDoesNothingUntilAnAdvertHasLoaded) {
    StartGame();
    Reward().ShowRewardMenu();
    {
        eng::LogCapture log;
        Reward().ShowRewardAd();  // no wrapper yet
        EXPECT_TRUE(log.Contains("ShowRewardAd AdMob.inst null"));
    }
    AddBootstrap();
    Frames(1);  // the wrapper has started; the client has not completed its initialisation
    ASSERT_NE(AdMob::inst, nullptr);
    ASSERT_FALSE(AdLoaded());
    Reward().ShowRewardAd();
    EXPECT_TRUE(Shown(mm->m_objPanelRewardMenu)) << "the reward menu stays open";
    const game::HouseRewardedAdPanel* adPanel = game::HouseAdOverlay::FindRewardedPanel();
    EXPECT_FALSE(adPanel && adPanel->showing());
    Frames(2);
    ASSERT_TRUE(AdLoaded());
    Reward().ShowRewardAd();
    EXPECT_FALSE(Shown(mm->m_objPanelRewardMenu));
    EXPECT_TRUE(AdPanel().showing());
}

TEST_F(DailyGiftTest, BootstrapStartsTheWrapperWithTheSceneDebugSwitch) {
    StartGame();
    auto& boot = engine->scene().CreateObject("Bootstrap").AddComponent<game::Bootstrap>();
    boot.m_nIsDebug = true;
    Frames(3);
    ASSERT_EQ(boot.advertisingService, AdMob::inst);
    EXPECT_TRUE(AdMob::inst->isDebug);
    EXPECT_TRUE(AdMob::isTrackingEnable);
    EXPECT_EQ(AdMob::appId, game::AdvertisingSettings::kDefaultTestAppId);
    EXPECT_EQ(AdMob::adUnitId, game::AdvertisingSettings::kDefaultTestBannerId);
    EXPECT_EQ(AdMob::adUnitIdDailyReward, game::AdvertisingSettings::kDefaultTestRewardedId);
}

// A rewarded advert from another client reporting its own reward: still 100 balls.
TEST_F(DailyGiftTest, RewardIsFixedWhateverTheClientReports) {
    StartGame();
    servicestest::FakeAdvertisingClient client;
    AdMob ads(client);
    ads.Initialize(true);
    client.CompleteInit();
    const int32_t gold = mm->g_nLeftBallCntGold;
    client.rewarded.at(0)->OnUserEarnedReward.Invoke(game::RewardedAd::Reward{"gems", 12345.0});
    EXPECT_EQ(mm->g_nLeftBallCntGold, gold + 100);
    EXPECT_EQ(ud->m_nGift, 0);
}

}  // namespace
