/*
 * Runs the banner and the rewarded advert through the advertising client. Initialize stores the
 * identifiers and starts the client; its completion shows the banner and requests the first
 * rewarded advert. From then on, closing an advert loads the next, while an earned reward goes to
 * DailyAdReward. The identifiers and the tracking choice are static, so they outlast a wrapper.
 */
#include "services/AdMob.h"

#include <sstream>

#include "engine/Log.h"
#include "services/AdvertisingSettings.h"
#include "services/DailyAdReward.h"

namespace game {

namespace {

// A function-local static, built on first use; it owns the application's single wrapper.
std::unique_ptr<AdMob>& Owned() {
    static std::unique_ptr<AdMob> wrapper;
    return wrapper;
}

}  // namespace

AdMob::AdMob(AdvertisingClient& client) : client_(client) {}

// The shared cell is nulled first, so a completion arriving during the teardown finds no wrapper
// to call.
AdMob::~AdMob() {
    *self_ = nullptr;
    ReleaseRewardedAd();
    if (footerBannerView) footerBannerView->Destroy();
    footerBannerView.reset();
    // Another wrapper may have taken inst in its own Initialize; that one must stay reachable.
    if (inst == this) inst = nullptr;
}

AdMob& AdMob::Create(AdvertisingClient& client) {
    // The old wrapper goes first, so its banner and advert are taken down before the new one
    // exists.
    Owned().reset();
    Owned() = std::make_unique<AdMob>(client);
    return *Owned();
}

void AdMob::Shutdown() { Owned().reset(); }

// Settings are loaded on each call and isDebug is read then, so set it before Initialize.
std::string AdMob::ChosenAppId() const { return AdvertisingSettings::Load().AppId(isDebug); }
std::string AdMob::ChosenBannerId() const { return AdvertisingSettings::Load().BannerId(isDebug); }
std::string AdMob::ChosenRewardedId() const { return AdvertisingSettings::Load().RewardedId(isDebug); }

// Identifiers and the tracking choice are stored before the client starts, because the completion
// reads them.
void AdMob::Initialize(bool trackingEnable) {
    appId = ChosenAppId();
    adUnitId = ChosenBannerId();
    inst = this;
    if (footerBannerView) {
        footerBannerView->Destroy();
        footerBannerView.reset();
    }
    isTrackingEnable = trackingEnable;
    // The completion holds only a weak reference to the cell, so it neither keeps the wrapper
    // alive nor calls a destroyed one.
    client_.Initialize([self = std::weak_ptr<AdMob*>(self_)](const AdvertisingClient::InitializationStatus& status) {
        if (const std::shared_ptr<AdMob*> live = self.lock(); live && *live) (*live)->OnInitializeCompleted(status);
    });
}

// The status is not consulted: banner and rewarded advert are requested whatever it reports.
void AdMob::OnInitializeCompleted(const AdvertisingClient::InitializationStatus& /*status*/) {
    AdRequest request;
    if (!isTrackingEnable) request.AddExtra("npa", "1");
    const AdSize size = client_.AnchoredAdaptiveBannerSize(AdSize::kFullWidth);
    // Initialize can run twice before a completion arrives; the second completion then finds the
    // first one's banner here.
    if (footerBannerView) footerBannerView->Destroy();
    footerBannerView = client_.CreateBanner(adUnitId, size, AdPosition::Bottom);
    footerBannerView->LoadAd(request);
    footerBannerView->Show();
    RequestRewardAd();
}

// Chooses the rewarded unit anew and replaces the current advert. Listeners are added before
// LoadAd so that no event of the load is missed.
void AdMob::RequestRewardAd() {
    adUnitIdDailyReward = ChosenRewardedId();
    ReleaseRewardedAd();
    rewardedAd = client_.CreateRewardedAd(adUnitIdDailyReward);
    rewardedAd->OnAdLoaded.AddListener([this] { HandleRewardedAdLoaded(); });
    rewardedAd->OnAdFailedToLoad.AddListener([this](const AdError& e) { HandleRewardedAdFailedToLoad(e); });
    rewardedAd->OnAdOpening.AddListener([this] { HandleRewardedAdOpening(); });
    rewardedAd->OnAdFailedToShow.AddListener([this](const AdError& e) { HandleRewardedAdFailedToShow(e); });
    rewardedAd->OnUserEarnedReward.AddListener([this](const RewardedAd::Reward& r) { HandleUserEarnedReward(r); });
    rewardedAd->OnAdClosed.AddListener([this] { HandleRewardedAdClosed(); });
    // Rewarded requests never carry the non-personalised extra.
    rewardedAd->LoadAd(AdRequest{});
}

// Reuses the unit that RequestRewardAd chose, so that must have run before. Listening for the
// close again is what keeps the cycle going.
void AdMob::CreateAndLoadRewardedAd() {
    // The closed advert is still raising its event; it is dropped, not destroyed,
    // here, and goes when that event ends.
    ReleaseRewardedAd();
    rewardedAd = client_.CreateRewardedAd(adUnitIdDailyReward);
    rewardedAd->OnAdLoaded.AddListener([this] { HandleRewardedAdLoaded(); });
    rewardedAd->OnUserEarnedReward.AddListener([this](const RewardedAd::Reward& r) { HandleUserEarnedReward(r); });
    rewardedAd->OnAdClosed.AddListener([this] { HandleRewardedAdClosed(); });
    rewardedAd->LoadAd(AdRequest{});
}

// Does nothing while no advert is loaded, and the caller is not told.
void AdMob::UserChoseToWatchAd() {
    if (rewardedAd && rewardedAd->IsLoaded()) rewardedAd->Show();
}

void AdMob::ShowRewardResult() { DailyAdReward::GetDailyAdReward(); }

void AdMob::HandleRewardedAdLoaded() { eng::Log::Info("HandleRewardedAdLoaded event received"); }

void AdMob::HandleRewardedAdFailedToLoad(const AdError& error) {
    eng::Log::Info("HandleRewardedAdFailedToLoad event received with message: " + error.message);
}

void AdMob::HandleRewardedAdOpening() { eng::Log::Info("HandleRewardedAdOpening event received"); }

void AdMob::HandleRewardedAdFailedToShow(const AdError& error) {
    eng::Log::Info("HandleRewardedAdFailedToShow event received with message: " + error.message);
}

// Grants the gift here and not on closing, so an advert closed early gives nothing.
void AdMob::HandleUserEarnedReward(const RewardedAd::Reward& reward) {
    std::ostringstream line;
    line << "HandleRewardedAdRewarded event received for " << reward.amount << " " << reward.type;
    eng::Log::Info(line.str());
    ShowRewardResult();
}

void AdMob::HandleRewardedAdClosed() {
    eng::Log::Info("HandleRewardedAdClosed event received");
    CreateAndLoadRewardedAd();
}

// The listeners capture a bare this, and the advert is shared: another holder may keep it alive
// after the reset. Removing them first keeps its later events away from this wrapper.
void AdMob::ReleaseRewardedAd() {
    if (!rewardedAd) return;
    rewardedAd->OnAdLoaded.RemoveAllListeners();
    rewardedAd->OnAdFailedToLoad.RemoveAllListeners();
    rewardedAd->OnAdOpening.RemoveAllListeners();
    rewardedAd->OnAdFailedToShow.RemoveAllListeners();
    rewardedAd->OnUserEarnedReward.RemoveAllListeners();
    rewardedAd->OnAdClosed.RemoveAllListeners();
    rewardedAd.reset();
}

}  // namespace game
