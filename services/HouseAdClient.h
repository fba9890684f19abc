#pragma once
// The advertising client of the desktop: house adverts for the game itself, drawn
// with the engine's user interface on a canvas of their own above the game. The
// banner fills the band that the screen layout keeps free at the bottom; a rewarded
// advert covers the screen with a countdown and a close control and holds the
// game's clock while it runs, as the phone does while the advert network's screen
// is in front. Initialisation and loads complete at the next frame, like the
// network's, so callers see the same order of events.
#include "services/AdvertisingClient.h"
#include "services/HouseAdDef.h"

namespace game {

class HouseAdClient final : public AdvertisingClient {
public:
    explicit HouseAdClient(const HouseAdDef& def = {}) : def_(def) {}

    void Initialize(InitCompletion completion) override;
    // `width` (the screen's for kFullWidth) by the band the layout keeps free.
    AdSize AnchoredAdaptiveBannerSize(int32_t width) override;
    std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, const AdSize& size,
                                             AdPosition position) override;
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId) override;

    const HouseAdDef& def() const { return def_; }

private:
    HouseAdDef def_;
};

}  // namespace game
