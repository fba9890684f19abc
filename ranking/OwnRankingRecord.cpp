/*
 * Builds the player's record from the controller's result or, failing that, from the saved ball
 * pool, which SplitMyriad scales down.
 */
#include "ranking/OwnRankingRecord.h"

#include <algorithm>

#include "core/MainManager.h"
#include "data/UserDataManager.h"
#include "ranking/QuickRanking.h"

namespace game {

// For example, 123456789 is divided twice, giving base 1.2345679 and digit 2; 9999 stays as it is
// with digit 0. Zero and negative counts give 0 and 0.
void OwnRankingRecord::SplitMyriad(int64_t balls, float& base, int32_t& digit) {
    digit = 0;
    if (balls <= 0) {
        base = 0.0f;
        return;
    }
    double value = static_cast<double>(balls);
    while (value >= 10000.0 && digit < kMaxDigit) {
        value /= 10000.0;
        ++digit;
    }
    base = static_cast<float>(value);
}

OwnRankingRecord OwnRankingRecord::Make(const MainManager& mm, const UserDataManager* saved, std::string name) {
    OwnRankingRecord record;
    record.mobileID = mm.m_nMobileID;
    record.name = std::move(name);
    record.strStandardScore = QuickRanking::kDefaultStandardScore;
    if (mm.m_nDURoundUpNum > 0) {
        record.doubleupBase = mm.m_nDUBase;
        record.doubleupDigit = mm.m_nDUDigit;
        record.doubleupRoundNum = mm.m_nDURoundUpNum;
    } else if (saved) {
        SplitMyriad(saved->m_nBallPool, record.doubleupBase, record.doubleupDigit);
        record.doubleupRoundNum = std::max<int32_t>(saved->m_nDayCnt, 1);
    }
    // Counted for both kinds of record, so a controller result also carries the saved collection.
    // Without saved data it stays 0.
    if (saved) {
        for (const auto& row : saved->m_nPlayJPCnt)
            record.doubleupCollectionNum += static_cast<int32_t>(std::count_if(row.begin(), row.end(), [](int32_t n) { return n > 0; }));
    }
    return record;
}

}  // namespace game
