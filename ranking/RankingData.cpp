/*
 * Builds a ranking record and reads its standard score. The constructor keeps the score as text
 * with a zero table; ConvStandardScore has to run before StandardCell can give anything but 0.
 */
#include "ranking/RankingData.h"

#include <charconv>
#include <string_view>

namespace game {

RankingData::RankingData(std::string mobileID_, std::string name_, int32_t rankNum_, std::string strStandardScore_,
                         float doubleupBase_, int32_t doubleupDigit_, int32_t doubleupRoundNum_,
                         int32_t doubleupCollectionNum_, std::string objectid_)
    : rankNum(rankNum_),
      name(std::move(name_)),
      mobileID(std::move(mobileID_)),
      strStandardScore(std::move(strStandardScore_)),
      doubleupBase(doubleupBase_),
      doubleupDigit(doubleupDigit_),
      doubleupRoundNum(doubleupRoundNum_),
      doubleupCollectionNum(doubleupCollectionNum_),
      objectid(std::move(objectid_)),
      m_nStandardRanking{{0}, {}, {}} {}

// Without a comma, find gives npos and the whole text is taken. "2,0,0" gives 2; an empty text
// gives 0.
void RankingData::ConvStandardScore() {
    const std::string_view text(strStandardScore);
    const std::string_view first = text.substr(0, text.find(','));
    int32_t value = 0;
    const char* begin = first.data();
    const char* end = begin + first.size();
    if (begin != end && *begin == '+') ++begin;  // a leading plus sign reads as a number too
    const auto [stop, error] = std::from_chars(begin, end, value);
    // The number must fill the whole element: "12a" stops before the "a" and counts as 0.
    if (error != std::errc() || stop != end) value = 0;
    m_nStandardRanking[0][0] = value;
}

// Holes 2 with win 1 reads [0][0]; holes 3 reads the empty second row and gives 0. Negative
// indexes are refused before the casts, which would turn them into huge sizes.
int32_t RankingData::StandardCell(int32_t nHoleNum, int32_t nWinNum) const {
    const int32_t row = nHoleNum - 2;
    const int32_t column = nWinNum - 1;
    if (row < 0 || column < 0 || static_cast<size_t>(row) >= m_nStandardRanking.size()) return 0;
    const std::vector<int32_t>& cells = m_nStandardRanking[static_cast<size_t>(row)];
    return static_cast<size_t>(column) < cells.size() ? cells[static_cast<size_t>(column)] : 0;
}

}  // namespace game
