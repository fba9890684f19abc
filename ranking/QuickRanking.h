#pragma once
// The game's client of the online ranking: keeps one record per device in the
// backend class "Ranking", counts the stored records and reads them all back page
// by page into rankingDataList for the ranking boards.
//
// Every operation is asynchronous. Its end is told twice: the success flag m_nRet,
// and the init-done event, on which the ranking panels register their next step
// before they start an operation. Completions arrive on the main thread: this
// component hands the backend client's finished requests back from its Update.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/components/Event.h"
#include "ranking/LifeToken.h"
#include "ranking/RankingData.h"

namespace game {

class BackendClient;
struct BackendObject;
class UserDataManager;

class QuickRanking : public eng::ComponentOf<QuickRanking> {
public:
    static constexpr const char* kTypeName = "QuickRanking";
    static void Describe(eng::Fields<QuickRanking>& f);

    static constexpr int32_t kPageSize = 500;  // records per page request
    static constexpr const char* kNoName = "No Name";
    static constexpr const char* kDefaultMobileID = "OrvaneEditorID";
    static constexpr const char* kDefaultStandardScore =
        "2,0,0,0,0,0,2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,29";
    static constexpr const char* kNoNetworkWarning = "ネットワーク接続がありません。";

    static QuickRanking* Instance;

    // ---- scene values ----
    std::string rankingClassName = "Ranking";
    int32_t count = 5000;  // not read

    // ---- state ----
    std::vector<RankingData> rankingDataList;
    std::string currentObjectid;  // id of the record last saved successfully
    std::string m_nMobileID;      // identifier and name last handed over for saving
    std::string m_strName;
    std::unique_ptr<eng::Event<>> m_nOnInitDone;  // absent until a listener is added
    UserDataManager* m_UDM = nullptr;              // handed over by the panel; not read
    bool m_nRet = false;                            // success of the last operation
    int32_t m_nSerchTotal = 0;                      // records as counted
    int32_t m_nSerchCnt = 0;                        // records fetched; the next page skips them

    bool IsRankingDataValid() const { return rankingDataValid_; }
    void SetIsRankingDataValid(bool valid) { rankingDataValid_ = valid; }
    int32_t PlayerCount() const { return playerCount_; }
    void SetPlayerCount(int32_t n) { playerCount_ = n; }

    QuickRanking() = default;
    // A copy carries the scene values only: records, flags and listeners stay here.
    QuickRanking(const QuickRanking& other)
        : eng::ComponentOf<QuickRanking>(other), rankingClassName(other.rankingClassName), count(other.count) {}
    ~QuickRanking() override = default;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Inserts or updates the record of `mobileID` (the first stored one when there
    // are several). `callback` runs only when there is no network.
    void SaveRanking(const std::string& mobileID, const std::string& name, const std::string& strStandardScore,
                     float doubleupBase, int32_t doubleupDigit, int32_t doubleupRoundNum,
                     int32_t doubleupCollectionNum, std::function<void()> callback = {});
    // Counts the class's records into m_nSerchTotal.
    void CheckTotal(std::function<void()> callback = {});
    // Appends the next page of at most kPageSize records to the list, skipping
    // m_nSerchCnt records. Pages follow the object id, an order that updates do not
    // change, so records saved by other players during the fetch are neither missed
    // nor read twice; an object that shifts into a page again is not appended twice.
    void FetchRanking(std::function<void()> callback = {});
    // True when a backend request can travel: the device has a network, or the
    // backend needs none (the embedded store, a server on this machine).
    bool CheckNCMBValid();
    std::vector<RankingData>& GetRanking() { return rankingDataList; }

    eng::ListenerId AddListenerToInitDone(std::function<void()> action);
    // Drops the event with every listener on it; the next Add starts a new one.
    void RemoveListenerFromInitDone(eng::ListenerId action = 0);
    void ConvStandardScores();

    // A fetched object as a record: every missing key takes its default.
    static RankingData ToRankingData(const BackendObject& object, int32_t rankNum);

private:
    void RaiseInitDone();
    void AppendPage(std::vector<BackendObject>& page);
    static BackendClient& Client();

    bool rankingDataValid_ = false;
    int32_t playerCount_ = 0;
    LifeToken life_;
};

}  // namespace game
