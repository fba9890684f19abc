#pragma once
// A house rewarded advert: loads at the next frame, shows on the rewarded advert
// panel of the house canvas, and is used up once shown. Made by HouseAdClient.
#include <memory>
#include <string>

#include "services/HouseAdDef.h"
#include "services/RewardedAd.h"

namespace game {

class HouseRewardedAd final : public RewardedAd, public std::enable_shared_from_this<HouseRewardedAd> {
public:
    enum class State { New, Loading, Loaded, Showing, Used };

    HouseRewardedAd(std::string unitId, const HouseAdDef& def) : unitId_(std::move(unitId)), def_(def) {}

    void LoadAd(const AdRequest& request) override;
    bool IsLoaded() const override { return state_ == State::Loaded; }
    void Show() override;

    // From the panel: the countdown has run out; the close control was pressed.
    void Earn();
    void Dismiss();

    const std::string& unitId() const { return unitId_; }
    const AdRequest& lastRequest() const { return lastRequest_; }
    State state() const { return state_; }

private:
    std::string unitId_;
    HouseAdDef def_;
    AdRequest lastRequest_;
    State state_ = State::New;
};

}  // namespace game
