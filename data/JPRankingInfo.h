#pragma once
// One entry of the jackpot history. An entry with m_nWin of 0 or less is an empty
// place.
#include <cstdint>

namespace game {

class JPRankingInfo {
public:
    int32_t m_nWinType = 0;   // a Constants::Value::WinType
    int32_t m_nBallType = 0;  // colour of the chance ball, 0 Blue to 4 Gold
    int32_t m_nWin = 0;       // jackpot amount won
    int32_t m_nGet = 0;       // balls paid out by that jackpot

    bool IsEmpty() const { return m_nWin <= 0; }
    friend bool operator==(const JPRankingInfo&, const JPRankingInfo&) = default;
};

}  // namespace game
