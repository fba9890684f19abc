#pragma once
// The full-screen panel of a house rewarded advert. It counts the advert's running
// time down in real seconds (the game's clock stands still meanwhile), earns the
// reward when the count reaches zero, and closes on its close control, which can
// be pressed at any time: closed before the end, the advert earns nothing.
#include <cstdint>
#include <memory>

#include "engine/Object.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

namespace game {

class HouseRewardedAd;

class HouseRewardedAdPanel : public eng::ComponentOf<HouseRewardedAdPanel> {
public:
    static constexpr const char* kTypeName = "HouseRewardedAdPanel";

    eng::Text* m_textCountdown = nullptr;
    eng::Button* m_btnClose = nullptr;

    // Shows `ad` for `seconds` before it earns its reward.
    void Present(std::shared_ptr<HouseRewardedAd> ad, float seconds);
    // The close control: hides the panel and closes the advert.
    void Close();

    bool showing() const { return ad_ != nullptr; }
    bool earned() const { return earned_; }
    float remainingSeconds() const { return remaining_; }

    void Update() override;
    void OnDestroy() override;

private:
    void ShowCountdown();

    std::shared_ptr<HouseRewardedAd> ad_;
    float remaining_ = 0.0f;     // real seconds
    bool earned_ = false;
    int32_t shownSeconds_ = -1;  // whole seconds now in the countdown text
    float heldTimeScale_ = 1.0f;
};

}  // namespace game
