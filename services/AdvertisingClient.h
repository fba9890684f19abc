#pragma once
// The mobile advertising client as the game uses it: initialisation with a
// completion, banners for a unit at a screen edge, rewarded adverts for a unit.
// The game talks to the installed client; the desktop has no advert network, so the
// default is the house client, which serves the game's own adverts with the same
// calls, order and events.
#include <functional>
#include <memory>
#include <string>

#include "services/AdSize.h"
#include "services/BannerView.h"
#include "services/RewardedAd.h"

namespace game {

class AdvertisingClient {
public:
    struct InitializationStatus {
        bool ready = true;  // the client's adapters are usable
    };
    using InitCompletion = std::function<void(const InitializationStatus&)>;

    virtual ~AdvertisingClient() = default;

    // Completion comes later on the game's main thread, never inside the call.
    virtual void Initialize(InitCompletion completion) = 0;
    // The banner size anchored to the current orientation for `width` pixels
    // (AdSize::kFullWidth: the whole screen width).
    virtual AdSize AnchoredAdaptiveBannerSize(int32_t width) = 0;
    virtual std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, const AdSize& size,
                                                     AdPosition position) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId) = 0;

    // The installed client, else the house client.
    static AdvertisingClient& Current();
    // Installs `client` (none: back to the house client). Whatever was made with
    // the previous client must be gone before it is replaced.
    static void Install(std::unique_ptr<AdvertisingClient> client);
};

}  // namespace game
