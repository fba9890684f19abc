#pragma once
// The jackpot result panel after a splash payout, the jackpot history of the ten
// results with the most balls gained, and the hidden statistics of every chance
// result by kind and ball colour.
#include <cstdint>
#include <string>
#include <vector>

#include "core/MainManager.h"
#include "data/UserDataManager.h"

namespace game {

class JackpotRecords {
public:
    explicit JackpotRecords(MainManager& mm) : mm_(mm) {}

    static constexpr int32_t kStatisticsTaps = 6;  // taps that open the statistics

    void InitJPRankingBoard();
    void ShowJPResult();
    void OnClickJPResultBack();
    void ShowJPRanking();
    void OnClickJPRankingBack();
    void OnClickJPCounterUP();
    void ShowJPCCounter();
    void OnClickJPCounterBack();

    // History indices, most balls gained first; equal gains keep their stored order.
    static std::vector<int32_t> SortedByGet(const UserDataManager::JPRanking& history);
    // "{count}/{sum}({percent:f2}%)", the percentage 0 when the sum is 0 or less.
    static std::string CounterText(int64_t count, int64_t sum);

private:
    // The jackpot result's sequence is over: back to normal play.
    void EndPayout();
    JPRankingItem* AddRow(eng::GameObject* contents, eng::GameObject* rowTemplate);
    static void ClearRows(eng::GameObject* contents);
    const std::shared_ptr<eng::Sprite>& Picture(const std::vector<std::shared_ptr<eng::Sprite>>& pictures,
                                                int32_t index) const;

    MainManager& mm_;
};

}  // namespace game
