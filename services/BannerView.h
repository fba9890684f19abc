#pragma once
// A banner advert made by the advertising client: loaded with a request, shown and
// hidden, destroyed when no longer wanted.
#include "engine/components/Event.h"
#include "services/AdError.h"
#include "services/AdRequest.h"
#include "services/AdSize.h"

namespace game {

class BannerView {
public:
    virtual ~BannerView() = default;

    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Takes the banner off the screen for good.
    virtual void Destroy() = 0;

    eng::Event<> OnAdLoaded;
    eng::Event<const AdError&> OnAdFailedToLoad;
};

}  // namespace game
