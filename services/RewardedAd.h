#pragma once
// A rewarded advert made by the advertising client. It is loaded once and shown
// once. Shown to the end it raises, in this order: opening, earned reward, closed;
// closed early: opening, closed. Every event is raised on the game's main thread,
// and a listener may drop the advert it is called from.
#include <string>

#include "engine/components/Event.h"
#include "services/AdError.h"
#include "services/AdRequest.h"

namespace game {

class RewardedAd {
public:
    struct Reward {
        std::string type;   // as set up for the advert unit
        double amount = 0;  // as set up for the advert unit
    };

    virtual ~RewardedAd() = default;

    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    // Shows the loaded advert; one that is not loaded raises the failure to show.
    virtual void Show() = 0;

    eng::Event<> OnAdLoaded;
    eng::Event<const AdError&> OnAdFailedToLoad;
    eng::Event<> OnAdOpening;
    eng::Event<const AdError&> OnAdFailedToShow;
    eng::Event<const Reward&> OnUserEarnedReward;
    eng::Event<> OnAdClosed;
};

}  // namespace game
