/*
 * Takes one advert from Present to Close and stops the game's clock in between. Update counts down
 * on unscaled time and reports the reward once; Close restores the clock and then dismisses the
 * advert. The shared pointer held meanwhile is also what tells whether an advert is up.
 */
#include "services/HouseRewardedAdPanel.h"

#include <cmath>

#include "core/CommonFunction.h"
#include "engine/Engine.h"
#include "engine/components/Text.h"
#include "services/HouseRewardedAd.h"

namespace game {

namespace {
constexpr const char* kEarnedText = "報酬を獲得しました";
}  // namespace

void HouseRewardedAdPanel::Present(std::shared_ptr<HouseRewardedAd> ad, float seconds) {
    if (!ad) return;
    ad_ = std::move(ad);
    remaining_ = seconds > 0.0f ? seconds : 0.0f;
    earned_ = false;
    // No rounded-up count can be -1, so the first ShowCountdown writes the text even for 0
    // seconds.
    shownSeconds_ = -1;
    ShowCountdown();
    gameObject().SetActive(true);
    heldTimeScale_ = eng::Time::timeScale();
    eng::Time::SetTimeScale(0.0f);
}

void HouseRewardedAdPanel::Close() {
    if (!ad_) return;
    // Emptied before Dismiss, so a second Close during that call returns at once; the local
    // reference keeps the advert alive until it is done.
    std::shared_ptr<HouseRewardedAd> ad = std::move(ad_);
    ad_.reset();
    gameObject().SetActive(false);
    eng::Time::SetTimeScale(heldTimeScale_);
    ad->Dismiss();
}

void HouseRewardedAdPanel::Update() {
    if (!ad_ || earned_) return;
    remaining_ -= eng::Time::unscaledDeltaTime();
    if (remaining_ > 0.0f) {
        ShowCountdown();
        return;
    }
    remaining_ = 0.0f;
    earned_ = true;
    if (m_textCountdown) m_textCountdown->text = kEarnedText;
    std::shared_ptr<HouseRewardedAd> ad = ad_;
    ad->Earn();
}

void HouseRewardedAdPanel::OnDestroy() {
    // The scene is going with the advert still up: let the game's clock run again.
    if (ad_ && eng::Engine::HasCurrent()) eng::Time::SetTimeScale(heldTimeScale_);
    ad_.reset();
}

void HouseRewardedAdPanel::ShowCountdown() {
    // Rounds up: 4.2 s left reads 5, and 1 stays until the count ends.
    const auto seconds = static_cast<int32_t>(std::ceil(remaining_));
    if (seconds == shownSeconds_ || !m_textCountdown) return;
    shownSeconds_ = seconds;
    m_textCountdown->text = "あと" + CommonFunction::Zenkaku(seconds, 0) + "秒で報酬を獲得できます";
}

}  // namespace game
