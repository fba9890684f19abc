#include "services/HouseRewardedAd.h"

#include "services/HouseAdOverlay.h"
#include "services/HouseRewardedAdPanel.h"

namespace game {

// Every event is raised with the advert held, so that a listener may drop the last
// other reference to it (the wrapper replaces its advert when one closes).

void HouseRewardedAd::LoadAd(const AdRequest& request) {
    if (state_ == State::Showing) return;
    lastRequest_ = request;
    state_ = State::Loading;
    HouseAdOverlay::Post([self = shared_from_this()] {
        if (self->state_ != State::Loading) return;
        self->state_ = State::Loaded;
        self->OnAdLoaded.Invoke();
    });
}

void HouseRewardedAd::Show() {
    if (state_ != State::Loaded) {
        HouseAdOverlay::Post([self = shared_from_this()] {
            self->OnAdFailedToShow.Invoke(AdError{"The rewarded advert is not loaded."});
        });
        return;
    }
    std::shared_ptr<HouseRewardedAd> self = shared_from_this();
    state_ = State::Showing;
    HouseAdOverlay::RewardedPanel().Present(self, def_.rewardSeconds);
    OnAdOpening.Invoke();
}

void HouseRewardedAd::Earn() {
    if (state_ != State::Showing) return;
    std::shared_ptr<HouseRewardedAd> self = shared_from_this();
    OnUserEarnedReward.Invoke(Reward{def_.rewardType, def_.rewardAmount});
}

void HouseRewardedAd::Dismiss() {
    if (state_ != State::Showing) return;
    std::shared_ptr<HouseRewardedAd> self = shared_from_this();
    state_ = State::Used;
    OnAdClosed.Invoke();
}

}  // namespace game
