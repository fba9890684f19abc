#pragma once
// The player's own ranking record, as the world ranking panel submits it when the
// player enters the ranking, so that the player appears on the boards.
//
// When the controller holds a multiple-mode result (a round count above 0), that
// result is submitted. Otherwise the record is made from the saved play data: the
// score is the ball pool in myriad units (base × 10^(4 × digit), digit 0 to 12),
// the round count the number of play days (at least 1: a player who has a saved
// game has played), and the collection count the number of distinct jackpot
// chance results, by win type and ball colour, won at least once.
#include <cstdint>
#include <string>

namespace game {

class MainManager;
class UserDataManager;

struct OwnRankingRecord {
    static constexpr int32_t kMaxDigit = 12;  // the last myriad unit, "極"

    std::string mobileID;
    std::string name;
    std::string strStandardScore;
    float doubleupBase = 0.0f;
    int32_t doubleupDigit = 0;
    int32_t doubleupRoundNum = 0;
    int32_t doubleupCollectionNum = 0;

    static OwnRankingRecord Make(const MainManager& mm, const UserDataManager* saved, std::string name);
    // `balls` as a mantissa and a myriad unit index.
    static void SplitMyriad(int64_t balls, float& base, int32_t& digit);
};

}  // namespace game
