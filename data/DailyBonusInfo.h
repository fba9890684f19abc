#pragma once
// One row of the daily bonus calendar: a bonus kind and its count (the count is not
// used by the chance-ball kinds).
#include <cstdint>

namespace game {

class DailyBonusInfo {
public:
    int32_t m_nType = 0;
    int32_t m_nNum = 100;

    friend bool operator==(const DailyBonusInfo&, const DailyBonusInfo&) = default;
};

}  // namespace game
