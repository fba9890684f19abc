#pragma once
// One ranking record in memory, as fetched from the backend.
#include <cstdint>
#include <string>
#include <vector>

namespace game {

class RankingData {
public:
    RankingData(std::string mobileID, std::string name, int32_t rankNum, std::string strStandardScore,
                float doubleupBase, int32_t doubleupDigit, int32_t doubleupRoundNum, int32_t doubleupCollectionNum,
                std::string objectid);

    int32_t rankNum = 0;  // position within the page it arrived in, from 1
    std::string name;
    std::string mobileID;
    std::string strStandardScore;
    float doubleupBase = 0.0f;
    int32_t doubleupDigit = 0;
    int32_t doubleupRoundNum = 0;
    int32_t doubleupCollectionNum = 0;
    std::string updateDate;  // not filled
    std::string objectid;
    // Standard table by [hole count - 2][win count - 1]; only [0][0] exists.
    std::vector<std::vector<int32_t>> m_nStandardRanking;

    // Parses the first element of strStandardScore into m_nStandardRanking[0][0]. A
    // text that does not begin with a decimal integer (or one out of range) gives 0,
    // which counts the record as not taking part on the standard board.
    void ConvStandardScore();
    // The standard table cell for a hole and win count; 0 where the table has none.
    int32_t StandardCell(int32_t nHoleNum, int32_t nWinNum) const;
};

}  // namespace game
