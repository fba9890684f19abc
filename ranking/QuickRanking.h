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
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/components/Event.h"
#include "ranking/BackendStatus.h"
#include "ranking/LifeToken.h"
#include "ranking/RankingData.h"

namespace game {

class BackendClient;
struct BackendObject;
struct BackendUser;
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
    static constexpr int32_t kMaxDigit = 12;            // the largest myriad unit, "極"
    static constexpr double kMyriad = 10000.0;           // one unit is 10^4 of the one below
    static constexpr size_t kMaxTextBytes = 1024;        // longer text keys mark a record as not the game's
    static constexpr size_t kMaxNameCharacters = 24;     // characters of a name on the boards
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

    // Inserts or updates the record of `mobileID` (the first stored one the signed-in
    // account may write, when there are several), then raises the event with the flag telling whether the record
    // was stored. `callback` runs only when there is no network.
    void SaveRanking(const std::string& mobileID, const std::string& name, const std::string& strStandardScore,
                     float doubleupBase, int32_t doubleupDigit, int32_t doubleupRoundNum,
                     int32_t doubleupCollectionNum, std::function<void()> callback = {});
    // Counts the class's records into m_nSerchTotal.
    void CheckTotal(std::function<void()> callback = {});
    // Appends the next page of at most kPageSize records to the list: those whose
    // object id follows the last one fetched. Ids never change and a cursor is not
    // moved by inserts before it, as a skip would be, so records saved by other
    // players during the fetch make none missed or read twice. Records that hold
    // what no game writes are skipped and logged (ToRankingData).
    void FetchRanking(std::function<void()> callback = {});
    // Whether the last page was full, so that more may follow. The stored count can
    // only guide: others add records while pages are read.
    bool HasMorePages() const { return morePages_; }
    // Whether `record` is the player's own: the record this game wrote when it wrote
    // one (others may store records under the same device identifier, and an old
    // one of its own may linger), else any record of `mobileID`.
    bool IsOwnRecord(const RankingData& record, const std::string& mobileID) const {
        return currentObjectid.empty() ? record.mobileID == mobileID : record.objectid == currentObjectid;
    }
    // Back to the first page, with the list and both counters empty.
    void ResetSerch();
    // The failure of the last operation that failed, for the message the player sees.
    const BackendStatus& lastFailure() const { return lastFailure_; }
    // True when a backend request can travel: the device has a network, or the
    // backend needs none (the embedded store, a server on this machine).
    bool CheckNCMBValid();
    std::vector<RankingData>& GetRanking() { return rankingDataList; }

    eng::ListenerId AddListenerToInitDone(std::function<void()> action);
    // Drops the event with every listener on it; the next Add starts a new one.
    void RemoveListenerFromInitDone(eng::ListenerId action = 0);
    void ConvStandardScores();

    // A fetched object as a record: every missing key takes its default. None when a
    // key holds what no game writes (a non-finite or unreadable number, a unit
    // outside 0 to 12, an overlong text); `why` then says which. A base of 10000 or
    // more moves to the larger unit; the name is made plain text.
    static std::optional<RankingData> ToRankingData(const BackendObject& object, int32_t rankNum,
                                                    std::string* why = nullptr);

private:
    void RaiseInitDone();
    // Sets the success flag from `status`; a failure is logged with the server's words.
    void Finish(const BackendStatus& status, const char* what);
    void AppendPage(std::vector<BackendObject>& page);
    // Updates the first of `found` that the signed-in account may write, else makes
    // a record owned by it.
    void SaveOwnRecord(std::vector<BackendObject>& found, const nlohmann::json& fields);
    // The installation's account gave way to a named one: its records of this device
    // pass to that account, so that the player keeps one record.
    void HandOver(const BackendUser& guest);
    static BackendClient& Client();

    bool rankingDataValid_ = false;
    int32_t playerCount_ = 0;
    std::string serchAfter_;  // object id of the last record fetched; empty: from the start
    bool morePages_ = true;
    BackendStatus lastFailure_;
    LifeToken life_;
};

}  // namespace game
