#pragma once
// The controller's side of the daily advert gift: the reward menu opens only while
// the day's gift is available; its watch control shows the rewarded advert when
// one is loaded; an advert watched to the end adds 100 pending gold balls, marks
// the gift as used in the day file at once and shows the check mark on the reward
// control. A new calendar day makes the gift available again (the saved data's day
// check).
#include <cstdint>

namespace game {

class MainManager;

class DailyAdReward {
public:
    explicit DailyAdReward(MainManager& mm) : mm_(mm) {}

    static constexpr int32_t kGiftGoldBalls = 100;

    // The reward control: opens the reward menu while the gift is available.
    void ShowRewardMenu();
    // The watch control of the reward menu.
    void ShowRewardAd();
    // The back control of the reward menu.
    void OnClickRewardBack();

    // The advert reports the reward as earned.
    static void GetDailyAdReward();
    static void CloseDailyAdReward() {}

private:
    MainManager& mm_;
};

}  // namespace game
