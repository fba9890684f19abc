#pragma once
// The game's wrapper around the advertising client. Once at start it initialises
// the client, puts the banner at the bottom of the screen and loads one rewarded
// advert: the daily gift, which the controller grants when the advert reports the
// reward as earned. There is one rewarded advert at a time; a closed one is
// replaced at once, earned or not.
//
// A plain object, not a scene component: Bootstrap creates it at start, and it
// lives as long as the application.
#include <memory>
#include <string>

#include "services/AdvertisingClient.h"

namespace game {

class AdMob {
public:
    // The wrapper the controller reaches, set by Initialize.
    static inline AdMob* inst = nullptr;
    static inline std::string appId;                // stored only
    static inline std::string adUnitId;             // banner unit
    static inline std::string adUnitIdDailyReward;  // rewarded unit
    static inline bool isTrackingEnable = false;    // adverts may be personalised

    bool isDebug = false;  // use the advert network's test identifiers
    std::unique_ptr<BannerView> footerBannerView;
    std::shared_ptr<RewardedAd> rewardedAd;  // none until the client has initialised
    bool isRewarded = false;

    explicit AdMob(AdvertisingClient& client = AdvertisingClient::Current());
    ~AdMob();
    AdMob(const AdMob&) = delete;
    AdMob& operator=(const AdMob&) = delete;

    // Makes the application's wrapper, replacing (and taking down) any earlier one.
    static AdMob& Create(AdvertisingClient& client = AdvertisingClient::Current());
    // Takes the application's wrapper down: tests, and the end of the program.
    static void Shutdown();

    void Initialize(bool trackingEnable);
    void OnInitializeCompleted(const AdvertisingClient::InitializationStatus& status);
    void RequestRewardAd();
    void CreateAndLoadRewardedAd();
    void UserChoseToWatchAd();
    void ShowRewardResult();

    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const AdError& error);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const AdError& error);
    void HandleUserEarnedReward(const RewardedAd::Reward& reward);
    void HandleRewardedAdClosed();

private:
    // The identifiers of the settings, the test ones when isDebug is set.
    std::string ChosenAppId() const;
    std::string ChosenBannerId() const;
    std::string ChosenRewardedId() const;
    // Stops the current rewarded advert from calling this wrapper.
    void ReleaseRewardedAd();

    AdvertisingClient& client_;
    // Guards the client's completion, which may come after this wrapper is gone.
    std::shared_ptr<AdMob*> self_ = std::make_shared<AdMob*>(this);
};

}  // namespace game
