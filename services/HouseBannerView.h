#pragma once
// A house banner advert: loads at the next frame and, once loaded and shown,
// occupies the banner of the house canvas. Made by HouseAdClient.
#include <cstdint>
#include <memory>
#include <string>

#include "services/BannerView.h"

namespace game {

class HouseBannerView final : public BannerView {
public:
    HouseBannerView(std::string unitId, const AdSize& size, AdPosition position);
    ~HouseBannerView() override;
    HouseBannerView(const HouseBannerView&) = delete;
    HouseBannerView& operator=(const HouseBannerView&) = delete;

    void LoadAd(const AdRequest& request) override;
    void Show() override;
    void Hide() override;
    void Destroy() override;

    const std::string& unitId() const { return unitId_; }
    const AdSize& size() const { return size_; }
    AdPosition position() const { return position_; }
    const AdRequest& lastRequest() const { return lastRequest_; }
    bool loaded() const { return loaded_; }
    // On the screen now: loaded, shown and not destroyed.
    bool visible() const { return loaded_ && shown_ && !destroyed_; }

private:
    // Puts the house banner in the state this advert asks for.
    void Apply();

    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    AdRequest lastRequest_;
    uint64_t serial_;
    bool loaded_ = false;
    bool shown_ = false;
    bool destroyed_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // for the pending load
};

}  // namespace game
