#pragma once
// The canvas of the house adverts in the current scene: a banner and a rewarded
// advert panel, both hidden until an advert shows them. Built on first use and
// kept across scene loads, since the adverts outlive the scene.
#include <cstdint>
#include <functional>

namespace eng {
class GameObject;
}

namespace game {

class HouseAdBanner;
class HouseRewardedAdPanel;

class HouseAdOverlay {
public:
    HouseAdOverlay() = delete;

    static constexpr const char* kCanvasName = "HouseAdCanvas";
    static constexpr int32_t kSortingOrder = 1000;  // above every canvas of the game

    // Built in the current scene when missing.
    static HouseAdBanner& Banner();
    static HouseRewardedAdPanel& RewardedPanel();
    // None when there is no engine or the canvas has not been built in its scene.
    static HouseAdBanner* FindBanner();
    static HouseRewardedAdPanel* FindRewardedPanel();

    // Runs `action` at the next frame on the game's main thread, at once when no
    // engine runs.
    static void Post(std::function<void()> action);

private:
    static eng::GameObject* FindCanvas();
    static eng::GameObject& Canvas();
};

}  // namespace game
