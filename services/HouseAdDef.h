#pragma once
// Settings of the house adverts, the desktop's stand-in for the advert network.
#include <string>

namespace game {

struct HouseAdDef {
    float rewardSeconds = 15.0f;          // real seconds a rewarded advert runs before it earns
    std::string rewardType = "Reward";    // reported with the earned reward
    double rewardAmount = 1.0;            // reported with the earned reward
};

}  // namespace game
