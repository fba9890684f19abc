/*
 * Makes house adverts behind the advertising client interface, passing its settings on to the
 * rewarded ones. The initialisation completion goes through HouseAdOverlay::Post.
 */
#include "services/HouseAdClient.h"

#include "core/MainManager.h"
#include "engine/Engine.h"
#include "services/HouseAdOverlay.h"
#include "services/HouseBannerView.h"
#include "services/HouseRewardedAd.h"

namespace game {

void HouseAdClient::Initialize(InitCompletion completion) {
    if (!completion) return;
    HouseAdOverlay::Post([completion = std::move(completion)] { completion(InitializationStatus{}); });
}

AdSize HouseAdClient::AnchoredAdaptiveBannerSize(int32_t width) {
    const int32_t screenWidth = eng::Engine::HasCurrent() ? eng::Screen::width() : 0;
    // On a screen 1080 pixels wide, kFullWidth gives 1080 and 320 stays 320; without an engine,
    // kFullWidth gives 0.
    return AdSize{width == AdSize::kFullWidth ? screenWidth : width, MainManager::g_AdmobHeight};
}

std::unique_ptr<BannerView> HouseAdClient::CreateBanner(const std::string& unitId, const AdSize& size,
                                                        AdPosition position) {
    return std::make_unique<HouseBannerView>(unitId, size, position);
}

std::shared_ptr<RewardedAd> HouseAdClient::CreateRewardedAd(const std::string& unitId) {
    // Shared ownership is required: HouseRewardedAd calls shared_from_this on itself.
    return std::make_shared<HouseRewardedAd>(unitId, def_);
}

}  // namespace game
