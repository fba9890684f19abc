/*
 * Turns the state of one banner advert into what the single house banner shows. Load, show, hide
 * and destroy each change a flag and then call Apply, which takes the banner over or gives it up.
 * Ownership goes by serial number, and the last advert to apply while visible holds it.
 */
#include "services/HouseBannerView.h"

#include "engine/Object.h"
#include "services/HouseAdBanner.h"
#include "services/HouseAdOverlay.h"

namespace game {

namespace {
// Raised before use, so serials begin at 1 and 0 is free to mean no owner.
uint64_t g_lastSerial = 0;
}  // namespace

HouseBannerView::HouseBannerView(std::string unitId, const AdSize& size, AdPosition position)
    : unitId_(std::move(unitId)), size_(size), position_(position), serial_(++g_lastSerial) {}

HouseBannerView::~HouseBannerView() {
    *alive_ = false;
    if (!destroyed_) Destroy();
}

void HouseBannerView::LoadAd(const AdRequest& request) {
    if (destroyed_) return;
    lastRequest_ = request;
    // The weak pointer lets the pending load notice that this view is gone before touching it.
    HouseAdOverlay::Post([this, alive = std::weak_ptr<bool>(alive_)] {
        const std::shared_ptr<bool> live = alive.lock();
        if (!live || !*live || destroyed_) return;
        loaded_ = true;
        Apply();
        OnAdLoaded.Invoke();
    });
}

void HouseBannerView::Show() {
    shown_ = true;
    Apply();
}

void HouseBannerView::Hide() {
    shown_ = false;
    Apply();
}

void HouseBannerView::Destroy() {
    destroyed_ = true;
    Apply();
}

void HouseBannerView::Apply() {
    if (visible()) {
        HouseAdBanner& banner = HouseAdOverlay::Banner();
        banner.owner = serial_;
        banner.position = position_;
        banner.gameObject().SetActive(true);
        banner.Fit();
        return;
    }
    // Another banner may have taken the house banner meanwhile; leave it to that one.
    HouseAdBanner* banner = HouseAdOverlay::FindBanner();
    if (!banner || banner->owner != serial_) return;
    banner->owner = 0;
    banner->gameObject().SetActive(false);
}

}  // namespace game
