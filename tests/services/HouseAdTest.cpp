// The house adverts that stand in for the advert network on the desktop: the
// events of a rewarded advert and their order, its panel and the game clock it
// holds, and the banner's place in the band that the screen layout keeps free.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/MainManager.h"
#include "core/ScreenLayout.h"
#include "engine/Engine.h"
#include "engine/components/Button.h"
#include "engine/components/RectTransform.h"
#include "engine/components/Text.h"
#include "services/HouseAdBanner.h"
#include "services/HouseAdClient.h"
#include "services/HouseAdOverlay.h"
#include "services/HouseRewardedAdPanel.h"

namespace {

using game::AdPosition;
using game::AdSize;
using game::HouseAdOverlay;
using Strings = std::vector<std::string>;

class HouseAdTest : public ::testing::Test {
protected:
    static constexpr float kRewardSeconds = 2.0f;

    void SetUp() override { engine->screen() = eng::ScreenInfo{1080, 1920, 420.0f, {0, 0, 1080, 1920}}; }
    // The height is static and outlives the fixture's engine, so a value set by one test would
    // otherwise carry over into the next.
    void TearDown() override { game::MainManager::g_AdmobHeight = 50; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->StepFrame();
    }
    // Counts 60 frames to the second. Adding a half rounds to the nearest frame, as plain
    // truncation could lose one when the product falls just below a whole number: 1.5 s gives
    // 90.5, cut to 90 frames.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // A rewarded advert whose every event is written into `events`.
    std::shared_ptr<game::RewardedAd> Listened() {
        std::shared_ptr<game::RewardedAd> ad = client.CreateRewardedAd("house-unit");
        ad->OnAdLoaded.AddListener([this] { events.push_back("loaded"); });
        ad->OnAdFailedToLoad.AddListener([this](const game::AdError&) { events.push_back("failed to load"); });
        ad->OnAdOpening.AddListener([this] { events.push_back("opening"); });
        ad->OnAdFailedToShow.AddListener([this](const game::AdError&) { events.push_back("failed to show"); });
        ad->OnUserEarnedReward.AddListener([this](const game::RewardedAd::Reward& r) {
            // The cast keeps the text short: to_string on the floating amount would write 7.000000
            // instead of 7.
            events.push_back("earned " + std::to_string(static_cast<int>(r.amount)) + " " + r.type);
        });
        ad->OnAdClosed.AddListener([this] { events.push_back("closed"); });
        return ad;
    }
    // Needs the one frame because a load completes on a later step, not inside LoadAd. On return
    // `events` already holds "loaded", which the expected lists of the callers include.
    std::shared_ptr<game::RewardedAd> Loaded() {
        std::shared_ptr<game::RewardedAd> ad = Listened();
        ad->LoadAd({});
        Frames(1);
        return ad;
    }
    game::HouseRewardedAdPanel& Panel() { return HouseAdOverlay::RewardedPanel(); }
    std::string Countdown() { return Panel().m_textCountdown->text; }

    // Declared first and so destroyed last: the client and the recorded events go while the engine
    // still exists.
    std::unique_ptr<eng::Engine> engine = std::make_unique<eng::Engine>();
    game::HouseAdClient client{game::HouseAdDef{kRewardSeconds, "coins", 7.0}};
    Strings events;
};

TEST_F(HouseAdTest, WatchedToTheEndRaisesOpeningEarnedAndClosedInOrder) {
    std::shared_ptr<game::RewardedAd> ad = Listened();
    ad->LoadAd({});
    EXPECT_FALSE(ad->IsLoaded()) << "a load completes later, as the network's does";
    Frames(1);
    ASSERT_TRUE(ad->IsLoaded());

    ad->Show();
    EXPECT_EQ(events, (Strings{"loaded", "opening"}));
    EXPECT_TRUE(Panel().gameObject().activeSelf());
    EXPECT_EQ(eng::Time::timeScale(), 0.0f) << "the game stands still behind the advert";
    // Taken once the advert is up; the same count at the end proves that no fixed step ran behind
    // it, even though frames went on.
    const uint64_t steps = engine->fixedStepCount();

    // 1.5 of 2 seconds, or 90 frames. The half second left is shown as 1, so the countdown rounds
    // up. It moves on although the time scale is 0, so the advert cannot be running on scaled
    // time.
    Seconds(kRewardSeconds - 0.5f);
    EXPECT_EQ(Countdown(), "あと１秒で報酬を獲得できます");
    EXPECT_EQ(events.size(), 2u);
    // 36 more frames bring the total to 2.1 seconds, just past the 2 that earn the reward.
    Seconds(0.6f);
    EXPECT_EQ(events, (Strings{"loaded", "opening", "earned 7 coins"}));
    EXPECT_EQ(Countdown(), "報酬を獲得しました");
    EXPECT_TRUE(Panel().showing()) << "the player closes the advert";
    Seconds(1.0f);
    EXPECT_EQ(events.size(), 3u) << "the reward is earned once";
    EXPECT_EQ(engine->fixedStepCount(), steps);

    ASSERT_TRUE(Panel().m_btnClose->Click());
    EXPECT_EQ(events, (Strings{"loaded", "opening", "earned 7 coins", "closed"}));
    EXPECT_FALSE(Panel().gameObject().activeSelf());
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_FALSE(ad->IsLoaded()) << "an advert shows once";
}

TEST_F(HouseAdTest, ClosedBeforeTheEndEarnsNothing) {
    std::shared_ptr<game::RewardedAd> ad = Loaded();
    ad->Show();
    Seconds(kRewardSeconds / 2.0f);
    ASSERT_TRUE(Panel().m_btnClose->Click());
    // Four more seconds, well past the reward time, show that closing ends the countdown instead
    // of only hiding it.
    Seconds(kRewardSeconds * 2.0f);
    EXPECT_EQ(events, (Strings{"loaded", "opening", "closed"}));
    EXPECT_FALSE(Panel().earned());
}

TEST_F(HouseAdTest, ShowingAnAdvertThatIsNotLoadedFailsToShow) {
    std::shared_ptr<game::RewardedAd> fresh = Listened();
    fresh->Show();
    // The failure is checked after a frame, so the test holds whether it is raised inside Show or
    // on the next step.
    Frames(1);
    EXPECT_EQ(events, Strings{"failed to show"});
    EXPECT_EQ(HouseAdOverlay::FindRewardedPanel(), nullptr) << "nothing was put on the screen";

    // Shown once and closed: used up.
    events.clear();
    std::shared_ptr<game::RewardedAd> ad = Loaded();
    ad->Show();
    // Closes through the panel's own method instead of the button; the events that follow are the
    // same.
    Panel().Close();
    ad->Show();
    Frames(1);
    EXPECT_EQ(events, (Strings{"loaded", "opening", "closed", "failed to show"}));
}

TEST_F(HouseAdTest, AListenerMayDropTheAdvertItIsCalledFrom) {
    std::shared_ptr<game::RewardedAd> ad = Loaded();
    // Added after the recording listener, so "closed" is noted first. This one then drops the
    // test's reference in the middle of the event, and the code raising it must not depend on that
    // reference. The extra frame at the end would reveal a later use of the advert.
    ad->OnAdClosed.AddListener([&ad] { ad.reset(); });
    ad->Show();
    Panel().Close();
    EXPECT_EQ(ad, nullptr);
    EXPECT_EQ(events.back(), "closed");
    Frames(1);
}

TEST_F(HouseAdTest, BannerFillsTheBandThatTheLayoutKeepsFree) {
    const eng::ScreenInfo screens[] = {
        {720, 1280, 320.0f, {0, 0, 720, 1280}},
        {1080, 1920, 420.0f, {0, 0, 1080, 1920}},
        {1440, 3040, 560.0f, {0, 80, 1440, 2880}},
        {1000, 1000, 160.0f, {0, 0, 1000, 1000}},
    };
    for (const eng::ScreenInfo& s : screens) {
        SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
        eng::Engine own;
        own.screen() = s;
        const game::ScreenLayout layout = game::ScreenLayout::Compute(s.width, s.height, s.dpi, s.safeArea);
        // Has to be set before the size is requested, because the client is expected to answer
        // with this height. The layout is computed here for each screen in turn.
        game::MainManager::g_AdmobHeight = layout.admobHeight;

        const AdSize size = client.AnchoredAdaptiveBannerSize(AdSize::kFullWidth);
        EXPECT_EQ(size.width, s.width);
        EXPECT_EQ(size.height, layout.admobHeight);
        std::unique_ptr<game::BannerView> banner = client.CreateBanner("b", size, AdPosition::Bottom);
        banner->LoadAd({});
        // Show comes before the load is complete and is not repeated: the request has to be
        // remembered and take effect when the next frame finishes the load.
        banner->Show();
        EXPECT_EQ(HouseAdOverlay::FindBanner(), nullptr) << "nothing shows before the banner has loaded";
        own.StepFrame();
        game::HouseAdBanner* shown = HouseAdOverlay::FindBanner();
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(shown->gameObject().activeInHierarchy());

        const eng::Rect r = shown->GetComponent<eng::RectTransform>()->canvasRect();
        // The canvas is 720 units wide on each of these screens, so heights in pixels are
        // converted with the width rate before they are compared.
        const float band = static_cast<float>(layout.admobHeight) * layout.widthRate;  // canvas units
        EXPECT_FLOAT_EQ(r.x, 0.0f);
        EXPECT_FLOAT_EQ(r.y, 0.0f);
        EXPECT_FLOAT_EQ(r.width, 720.0f);
        EXPECT_NEAR(r.height, band, 1e-3f);
        // The main panel starts above the band (its position is truncated to whole units).
        const float panelBottom = static_cast<float>(layout.panelMainPosY) -
                                  static_cast<float>(layout.panelMainHeight) / 2.0f;
        // The panel's position is its centre, hence half its height is taken off to find the lower
        // edge. The one unit of slack covers the truncation.
        EXPECT_GE(panelBottom + 1.0f, r.y + r.height);
    }
}

TEST_F(HouseAdTest, BannerFollowsTheScreenAndGoesWhenHiddenOrDestroyed) {
    game::MainManager::g_AdmobHeight = 150;
    std::unique_ptr<game::BannerView> banner =
        client.CreateBanner("b", client.AnchoredAdaptiveBannerSize(AdSize::kFullWidth), AdPosition::Bottom);
    banner->LoadAd({});
    banner->Show();
    Frames(1);
    game::HouseAdBanner& shown = HouseAdOverlay::Banner();
    auto* rect = shown.GetComponent<eng::RectTransform>();
    // 150 pixels on a screen 1080 wide: 150 * 720 / 1080 = 100 canvas units.
    EXPECT_FLOAT_EQ(rect->canvasRect().height, 100.0f);

    engine->screen() = eng::ScreenInfo{640, 1136, 320.0f, {0, 0, 640, 1136}};
    game::MainManager::g_AdmobHeight = 100;
    // No call goes to the banner after the screen changes; one frame is enough for the shown
    // object to take up the new width and height.
    Frames(1);
    // 100 pixels on a screen 640 wide: 100 * 720 / 640 = 112.5 canvas units.
    EXPECT_FLOAT_EQ(rect->canvasRect().height, 112.5f);

    banner->Hide();
    EXPECT_FALSE(shown.gameObject().activeSelf());
    banner->Show();
    EXPECT_TRUE(shown.gameObject().activeSelf());

    // A second banner takes the place; the first going away leaves it alone.
    std::unique_ptr<game::BannerView> other = client.CreateBanner("c", {}, AdPosition::Bottom);
    other->LoadAd({});
    other->Show();
    Frames(1);
    // Both banners share the one object on the screen, so the first may hide it only while it
    // still holds the place. Without that check, dropping the old banner would take the new one
    // away.
    banner.reset();
    EXPECT_TRUE(shown.gameObject().activeSelf());
    other->Destroy();
    EXPECT_FALSE(shown.gameObject().activeSelf());
    other->Show();
    EXPECT_FALSE(shown.gameObject().activeSelf()) << "a destroyed banner does not come back";
}

TEST_F(HouseAdTest, AdvertsStayAcrossASceneLoad) {
    // The loader puts a single marker object into the new scene. Finding it later proves that the
    // load took place, so the banner's survival means something.
    engine->SetSceneLoader([](eng::Scene& scene, const std::string&) {
        scene.CreateObject("NextSceneRoot");
        return true;
    });
    std::unique_ptr<game::BannerView> banner = client.CreateBanner("b", {}, AdPosition::Bottom);
    banner->LoadAd({});
    banner->Show();
    Frames(1);
    engine->LoadScene("next");
    ASSERT_NE(engine->scene().Find("NextSceneRoot"), nullptr);
    game::HouseAdBanner* shown = HouseAdOverlay::FindBanner();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->gameObject().activeInHierarchy());
}

}  // namespace
