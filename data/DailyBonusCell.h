#pragma once
// What one cell of the daily bonus board shows: the ball picture and the text.
#include <cstdint>
#include <string>

namespace game {

class DailyBonusCell {
public:
    int32_t m_nSpriteIndex = -1;  // index into the controller's ball-type pictures; -1 blank
    std::string m_strText;        // the count, or "JPC" for a chance ball

    friend bool operator==(const DailyBonusCell&, const DailyBonusCell&) = default;
};

}  // namespace game
