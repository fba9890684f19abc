// The advertising wrapper: what it asks of the advertising client and in which
// order, the identifiers and request extras it uses, and how it handles the
// rewarded advert's events.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "FakeAdvertisingClient.h"
#include "ScratchDir.h"
#include "engine/Log.h"
#include "services/AdMob.h"
#include "services/AdvertisingSettings.h"

namespace {

using game::AdMob;
using game::AdvertisingSettings;
using servicestest::FakeAdvertisingClient;
using Strings = std::vector<std::string>;

// Gives each test its own client, settings folder and wrapper. The client is declared before the
// wrapper built on it, so it is constructed first and destroyed last.
class AdMobTest : public ::testing::Test {
protected:
    // Runs after the wrapper has been constructed, so the identifiers in this file can only take
    // effect if they are read later than construction.
    void SetUp() override {
        dir.Put(AdvertisingSettings::kFileName,
                R"({"appId": "pub-app", "bannerId": "pub-banner", "rewardedId": "pub-rewarded"})");
    }
    // The wrapper, initialised and with the client's initialisation completed.
    AdMob& Started(bool debug, bool tracking) {
        ads.isDebug = debug;
        ads.Initialize(tracking);
        client.CompleteInit();
        return ads;
    }
    // Indexes adverts in order of creation, 0 being the first. An index with no advert throws and
    // so fails the test.
    FakeAdvertisingClient::Rewarded& Rewarded(size_t i) { return *client.rewarded.at(i); }

    servicestest::NoAdvertisingEnvironment noEnvironment;
    servicestest::ScratchDir dir;
    FakeAdvertisingClient client;
    AdMob ads{client};
};

TEST_F(AdMobTest, InitialisesTheClientThenShowsTheBannerAndLoadsOneRewardedAdvert) {
    ads.Initialize(false);
    EXPECT_EQ(AdMob::inst, &ads);
    // Initialize only asks the client to start. Everything else waits for the completion, which
    // the fake delivers when CompleteInit is called.
    EXPECT_EQ(client.calls, Strings{"Initialize"});
    EXPECT_EQ(ads.rewardedAd, nullptr) << "nothing is loaded before the client has initialised";

    client.CompleteInit();
    // The list accumulates from the start of the test, so it begins with the earlier Initialize.
    // The banner is created, loaded and shown before the rewarded advert is created.
    EXPECT_EQ(client.calls, (Strings{"Initialize", "AnchoredAdaptiveBannerSize -1",
                                     "CreateBanner pub-banner 1080x150 bottom", "banner.LoadAd", "banner.Show",
                                     "CreateRewardedAd pub-rewarded", "rewarded.LoadAd"}));
    ASSERT_NE(ads.rewardedAd, nullptr);
    EXPECT_EQ(AdMob::appId, "pub-app");
}

TEST_F(AdMobTest, IdentifiersAndRequestExtrasFollowDebugAndTracking) {
    // One row of inputs and expected results. The four rows cover both values of each flag: debug
    // alone picks the identifiers, and nonPersonalised is the opposite of tracking.
    struct Case {
        bool debug;
        bool tracking;
        std::string app, banner, rewarded;
        bool nonPersonalised;
    };
    const Case cases[] = {
        {false, true, "pub-app", "pub-banner", "pub-rewarded", false},
        {false, false, "pub-app", "pub-banner", "pub-rewarded", true},
        {true, true, AdvertisingSettings::kDefaultTestAppId, AdvertisingSettings::kDefaultTestBannerId,
         AdvertisingSettings::kDefaultTestRewardedId, false},
        {true, false, AdvertisingSettings::kDefaultTestAppId, AdvertisingSettings::kDefaultTestBannerId,
         AdvertisingSettings::kDefaultTestRewardedId, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "debug " << c.debug << ", tracking " << c.tracking);
        // A new client and wrapper for each row make the counts start from zero. appId is static,
        // so it carries over between rows until the next initialisation sets it.
        FakeAdvertisingClient fresh;
        AdMob wrapper(fresh);
        wrapper.isDebug = c.debug;
        wrapper.Initialize(c.tracking);
        fresh.CompleteInit();
        EXPECT_EQ(AdMob::appId, c.app);
        ASSERT_EQ(fresh.banners.size(), 1u);
        EXPECT_EQ(fresh.banners[0]->unitId, c.banner);
        ASSERT_EQ(fresh.banners[0]->requests.size(), 1u);
        // The extra is either the text 1 or absent altogether; with tracking allowed it is not
        // sent as 0.
        const std::optional<std::string> npa = fresh.banners[0]->requests[0].Extra("npa");
        EXPECT_EQ(npa, c.nonPersonalised ? std::optional<std::string>("1") : std::nullopt);

        // The first rewarded advert and the one that replaces it when it closes.
        fresh.rewarded.at(0)->OnAdClosed.Invoke();
        // Closing the first advert creates the second at once, so the loop below covers both ways
        // an advert comes to be requested.
        ASSERT_EQ(fresh.rewarded.size(), 2u);
        for (const auto& ad : fresh.rewarded) {
            EXPECT_EQ(ad->unitId, c.rewarded);
            ASSERT_EQ(ad->requests.size(), 1u);
            EXPECT_TRUE(ad->requests[0].extras.empty()) << "rewarded requests carry no extra";
        }
    }
}

TEST_F(AdMobTest, ClosedAdvertIsReplacedByOneThatListensToLoadedEarnedAndClosed) {
    Started(false, true);
    // The reference stays usable after the replacement because the client's list also keeps the
    // advert, and growing that list moves pointers rather than the adverts themselves.
    FakeAdvertisingClient::Rewarded& first = Rewarded(0);
    // These three events are listened to on the first advert only; the replacement is checked
    // below to have no listeners for them.
    EXPECT_EQ(first.OnAdFailedToLoad.listenerCount(), 1u);
    EXPECT_EQ(first.OnAdOpening.listenerCount(), 1u);
    EXPECT_EQ(first.OnAdFailedToShow.listenerCount(), 1u);

    eng::LogCapture log;
    first.OnAdOpening.Invoke();
    first.OnAdClosed.Invoke();
    EXPECT_TRUE(log.Contains("HandleRewardedAdOpening"));
    EXPECT_TRUE(log.Contains("HandleRewardedAdClosed"));
    ASSERT_EQ(client.rewarded.size(), 2u);
    // The replacement is in place as soon as the close event returns, without a further call from
    // the test.
    EXPECT_EQ(ads.rewardedAd.get(), client.rewarded[1].get());
    EXPECT_EQ(first.OnAdClosed.listenerCount(), 0u) << "the closed advert no longer reaches the wrapper";

    const FakeAdvertisingClient::Rewarded& next = Rewarded(1);
    EXPECT_EQ(next.OnAdLoaded.listenerCount(), 1u);
    EXPECT_EQ(next.OnUserEarnedReward.listenerCount(), 1u);
    EXPECT_EQ(next.OnAdClosed.listenerCount(), 1u);
    EXPECT_EQ(next.OnAdFailedToLoad.listenerCount(), 0u);
    EXPECT_EQ(next.OnAdOpening.listenerCount(), 0u);
    EXPECT_EQ(next.OnAdFailedToShow.listenerCount(), 0u);
}

TEST_F(AdMobTest, FailuresAreOnlyLoggedAndALoadIsNotRetried) {
    Started(false, true);
    eng::LogCapture log;
    Rewarded(0).OnAdFailedToLoad.Invoke(game::AdError{"No fill."});
    Rewarded(0).OnAdFailedToShow.Invoke(game::AdError{"Not ready."});
    EXPECT_TRUE(log.Contains("HandleRewardedAdFailedToLoad event received with message: No fill."));
    EXPECT_TRUE(log.Contains("HandleRewardedAdFailedToShow event received with message: Not ready."));
    // A failure leaves the existing advert as the only one, unlike a close, which creates another.
    EXPECT_EQ(client.rewarded.size(), 1u);
    EXPECT_EQ(client.calls.back(), "rewarded.LoadAd");
}

TEST_F(AdMobTest, WatchingShowsOnlyALoadedAdvert) {
    // Covers the first of three states: no advert, an advert that is not loaded, and a loaded one.
    // Only the last leads to a show, so the count goes 0, then 1.
    ads.UserChoseToWatchAd();  // before initialisation: there is no advert yet
    Started(false, true);
    ads.UserChoseToWatchAd();
    EXPECT_EQ(Rewarded(0).shows, 0);
    Rewarded(0).loaded = true;
    ads.UserChoseToWatchAd();
    EXPECT_EQ(Rewarded(0).shows, 1);
}

TEST_F(AdMobTest, InitialisingAgainReplacesTheBanner) {
    Started(false, true);
    // Clearing the log makes positions count from the second initialisation: the destroy is at 0,
    // Initialize at 1 and the banner size request at 2.
    client.calls.clear();
    ads.Initialize(true);
    EXPECT_EQ(client.calls, (Strings{"banner.Destroy", "Initialize"}));
    client.CompleteInit();
    EXPECT_EQ(client.calls.at(2), "AnchoredAdaptiveBannerSize -1");
    // The old banner goes when Initialize is called, not when the client completes, and the
    // completion must not destroy a banner again.
    EXPECT_EQ(std::count(client.calls.begin(), client.calls.end(), "banner.Destroy"), 1);
}

TEST_F(AdMobTest, ApplicationWrapperIsReplacedWholeAndCompletionsOfAGoneOneAreDropped) {
    // Create makes the application-wide wrapper, separate from the fixture's own, which stays
    // uninitialised in this test. The returned reference is valid only until the next Create or
    // Shutdown.
    AdMob& first = AdMob::Create(client);
    first.Initialize(true);
    client.CompleteInit();
    ASSERT_EQ(AdMob::inst, &first);

    AdMob& second = AdMob::Create(client);
    // Creating a wrapper does not publish it: inst stays null until the new one is initialised.
    EXPECT_EQ(AdMob::inst, nullptr) << "the replaced wrapper is no longer reachable";
    EXPECT_EQ(client.calls.back(), "banner.Destroy") << "and its banner is gone";

    second.Initialize(true);
    EXPECT_EQ(AdMob::inst, &second);
    AdMob::Create(client);  // while the client has not completed the second's initialisation
    // Counted after the replacement and before the completion. A wrapper still alive would answer
    // the completion with its banner and advert calls and raise the count.
    const size_t calls = client.calls.size();
    client.CompleteInit();
    EXPECT_EQ(client.calls.size(), calls) << "the gone wrapper's completion does nothing";
    // Ends the application-wide wrapper while the fixture's client it was created with still
    // exists, since that wrapper is not a member of the fixture.
    AdMob::Shutdown();
    EXPECT_EQ(AdMob::inst, nullptr);
}

}  // namespace
