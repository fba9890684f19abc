/*
 * Keeps an online ranking: it saves the player's score record, counts the records and loads them
 * page by page into rankingDataList. One instance at a time is active; its Update drives the
 * backend client, and callbacks that touch the component first ask a LifeToken watch whether it
 * still exists. Saving runs sign-in, search and then SaveOwnRecord; loading runs FetchRanking,
 * AppendPage and ToRankingData, which checks each record. Results are left in members such as
 * m_nRet, lastFailure_ and rankingDataValid_ before listeners are told. The list, the page cursor
 * and the search count belong together, and ResetSerch starts all of them afresh.
 */
#include "ranking/QuickRanking.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "engine/FloatText.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "ranking/BackendClient.h"
#include "ranking/PlainText.h"
#include "services/DeviceInfo.h"
#include "services/Reachability.h"

namespace game {

// Set by the first Awake and cleared only by that same object's OnDestroy.
QuickRanking* QuickRanking::Instance = nullptr;

namespace {

using nlohmann::json;

// Treats a missing key and an explicit null alike, as nullptr. The pointer leads into `fields` and
// is good only while that object is unchanged.
const json* Key(const json& fields, const char* key) {
    const auto it = fields.find(key);
    return it == fields.end() || it->is_null() ? nullptr : &*it;
}

// A text key: absent gives `fallback`; a number is read as its digits; anything
// else, or a text longer than `maxBytes`, fails.
bool ReadText(const json& fields, const char* key, const char* fallback, size_t maxBytes, std::string& out) {
    const json* value = Key(fields, key);
    if (!value) {
        out = fallback;
        return true;
    }
    // Some records may hold a number where text is expected: 42 becomes "42". The byte limit
    // applies to strings only.
    if (value->is_number()) {
        out = value->dump();
        return true;
    }
    // The limit counts bytes, not characters, and is tested before the text is copied. On failure
    // `out` is left as it was.
    if (!value->is_string() || value->get_ref<const std::string&>().size() > maxBytes) return false;
    out = value->get<std::string>();
    return true;
}

// A number key, stored as a number or as decimal text: absent gives 0; non-finite
// values and anything that does not read as a number fail.
bool ReadNumber(const json& fields, const char* key, double& out) {
    const json* value = Key(fields, key);
    out = 0.0;
    if (!value) return true;
    if (value->is_number()) {
        out = value->get<double>();
    } else if (value->is_string()) {
        const std::string& text = value->get_ref<const std::string&>();
        const auto [end, error] = eng::FloatText::FromChars(text.data(), text.data() + text.size(), out);
        // The whole text has to be used up: "12x" stops after the 2 and fails, where a check of
        // the error alone would accept it as 12.
        if (error != std::errc() || end != text.data() + text.size()) return false;
    } else {
        return false;
    }
    return std::isfinite(out);
}

// A number as a 32-bit integer: rounded to the nearest (ties to even), saturating.
int32_t ToInt32(double value) {
    constexpr double kMin = std::numeric_limits<int32_t>::min();
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    // Clamping has to come before the cast, because converting an out-of-range double to int32_t
    // is undefined. 2.5 gives 2, 3.5 gives 4 and 3000000000 gives 2147483647. NaN must be ruled
    // out beforehand, as ReadNumber does.
    return static_cast<int32_t>(std::clamp(std::nearbyint(value), kMin, kMax));
}

}  // namespace

void QuickRanking::Describe(eng::Fields<QuickRanking>& f) {
    f("rankingClassName", &QuickRanking::rankingClassName)("count", &QuickRanking::count);
}

BackendClient& QuickRanking::Client() { return BackendClient::Instance(); }

void QuickRanking::Awake() {
    // A second copy removes itself and returns before it can replace the client's guest callback,
    // which belongs to the first.
    if (Instance && Instance != this) {
        gameObject().scene().Destroy(gameObject());
        return;
    }
    Instance = this;
    gameObject().scene().DontDestroyOnLoad(gameObject());
    // The client may hold the callback longer than this component lives; the watch is copied into
    // it so that `this` is touched only while it is valid.
    const LifeToken::Watch alive = life_.watch();
    Client().SetGuestReplaced([this, alive](const BackendUser& guest) {
        if (alive.alive()) HandOver(guest);
    });
    // The answer is ignored: this only puts the warning in the log early. Saving, counting and
    // fetching check again for themselves.
    CheckNCMBValid();
}

void QuickRanking::OnDestroy() {
    // A duplicate that is being destroyed must not clear the pointer or the callback of the active
    // instance.
    if (Instance != this) return;
    Instance = nullptr;
    Client().SetGuestReplaced({});
}

// Passes this device's records from a replaced guest account to the account now signed in. Records
// are found by mobileID, filtered to those the guest may write, and given an ACL for the new
// owner. Without a current user or a mobileID nothing happens.
void QuickRanking::HandOver(const BackendUser& guest) {
    const auto& now = Client().currentUser();
    std::string mobileID = m_nMobileID;
    // m_nMobileID is filled by a save in this run; before that, the device id stands in for it.
    if (mobileID.empty()) mobileID = DeviceInfo::DeviceId().value_or(std::string());
    if (!now || mobileID.empty()) return;
    BackendQuery query;
    query.className = rankingClassName;
    query.equalTo = {{"mobileID", mobileID}};
    // Copied now, since another account may be current by the time the search answers.
    const std::string owner = now->objectId;
    const LifeToken::Watch alive = life_.watch();
    Client().FindObjects(std::move(query), [this, alive, guest, owner](const BackendStatus& status,
                                                                       std::vector<BackendObject>& found) {
        if (!alive.alive() || !status.ok()) return;
        for (BackendObject& record : found) {
            // A record without an ACL object has no owner to change, and one the guest cannot
            // write would be refused by the server.
            if (!record.acl.is_object() || !record.Writable(guest.objectId)) continue;
            // Only the id and the ACL are filled in, so the update leaves the stored name and
            // scores alone.
            BackendObject change;
            change.objectId = record.objectId;
            change.acl = BackendObject::OwnedBy(owner);
            // Sent with the guest's token: until this update is accepted, the ACL gives the new
            // account no right to make it. The answer is only logged and uses nothing of `this`,
            // so it needs no watch.
            Client().SaveObjectAs(rankingClassName, std::move(change), guest.sessionToken,
                                  [id = record.objectId](const BackendStatus& saved, const BackendObject&) {
                                      eng::Log::Info(saved.ok() ? "ranking record " + id + " passed to the signed-in account"
                                                                : "ranking record " + id + " kept its owner: " + saved.message);
                                  });
        }
    });
}

void QuickRanking::Update() {
    // A duplicate waiting for its destruction must not drive the shared client as well.
    if (Instance == this) Client().Dispatch();
}

bool QuickRanking::CheckNCMBValid() {
    // A backend that needs no network, such as a server on a loopback host, is usable even when
    // the device is offline.
    if (!Client().needsNetwork()) return true;
    // This tells only whether there is a network. A true result does not promise that the server
    // answers, so requests still report their own failures.
    if (Reachability::internetReachability() == NetworkReachability::NotReachable) {
        eng::Log::Warning(kNoNetworkWarning);
        return false;
    }
    return true;
}

eng::ListenerId QuickRanking::AddListenerToInitDone(std::function<void()> action) {
    // The event is made for the first listener; until then RaiseInitDone has nothing to call.
    if (!m_nOnInitDone) m_nOnInitDone = std::make_unique<eng::Event<>>();
    return m_nOnInitDone->AddListener(std::move(action));
}

void QuickRanking::RemoveListenerFromInitDone(eng::ListenerId action) {
    if (!m_nOnInitDone) return;
    m_nOnInitDone->RemoveListener(action);
    m_nOnInitDone.reset();
}

void QuickRanking::RaiseInitDone() {
    if (m_nOnInitDone) m_nOnInitDone->Invoke();
}

void QuickRanking::ConvStandardScores() {
    for (RankingData& data : rankingDataList) data.ConvStandardScore();
}

// Turns a stored record into a RankingData, or gives nullopt with a reason in `why`, which may be
// null. Missing keys get defaults and do not refuse the record; values of the wrong type, size or
// range do.
std::optional<RankingData> QuickRanking::ToRankingData(const BackendObject& object, int32_t rankNum,
                                                       std::string* why) {
    const auto refuse = [why](const char* reason) -> std::optional<RankingData> {
        if (why) *why = reason;
        return std::nullopt;
    };
    const json& f = object.fields;
    std::string mobileID;
    std::string name;
    std::string standard;
    if (!ReadText(f, "mobileID", kDefaultMobileID, kMaxTextBytes, mobileID)) return refuse("mobileID is not a short text");
    if (!ReadText(f, "name", kNoName, kMaxTextBytes, name)) return refuse("name is not a short text");
    if (!ReadText(f, "strStandardScore", kDefaultStandardScore, kMaxTextBytes, standard))
        return refuse("strStandardScore is not a short text");
    double base = 0.0;
    double digit = 0.0;
    double round = 0.0;
    double collection = 0.0;
    if (!ReadNumber(f, "doubleupBase", base) || !ReadNumber(f, "doubleupDigit", digit) ||
        !ReadNumber(f, "doubleupRoundNum", round) || !ReadNumber(f, "doubleupCollectionNum", collection))
        return refuse("a number key is not a finite number");
    // The floor comparison turns away fractions such as 2.5, which makes the later cast to int32_t
    // exact.
    if (digit != std::floor(digit) || digit < 0.0 || digit > kMaxDigit) return refuse("doubleupDigit is not a unit 0 to 12");
    if (base < 0.0) return refuse("doubleupBase is negative");
    // A base of 10000 or more is the same score in a larger unit.
    while (base >= kMyriad && digit < kMaxDigit) {
        // Each step divides by 10000 and moves up one unit: base 25000000 with digit 1 becomes
        // 2500 with digit 2.
        base /= kMyriad;
        digit += 1.0;
    }
    // Reached with a large base only when the units ran out: base 10000 with digit 12 has no unit
    // above it.
    if (base >= kMyriad) return refuse("doubleupBase is beyond the largest unit");
    // The byte limit was checked on the raw text; this one counts characters. A name made up only
    // of dropped characters comes out empty and gets the placeholder.
    name = PlainText::Bounded(name, kMaxNameCharacters);
    if (name.empty()) name = kNoName;
    return RankingData(std::move(mobileID), std::move(name), rankNum, std::move(standard), static_cast<float>(base),
                       static_cast<int32_t>(digit), ToInt32(round), ToInt32(collection), object.objectId);
}

// ---- save -------------------------------------------------------------------------

void QuickRanking::SaveRanking(const std::string& mobileID, const std::string& name,
                               const std::string& strStandardScore, float doubleupBase, int32_t doubleupDigit,
                               int32_t doubleupRoundNum, int32_t doubleupCollectionNum,
                               std::function<void()> callback) {
    eng::Log::Info("SaveRanking " + mobileID);
    if (!CheckNCMBValid()) {
        // Records the failure before the listeners are told, so they can read m_nRet and
        // lastFailure_.
        Finish(BackendStatus::Error(BackendStatus::kNoNetwork, kNoNetworkWarning), "SaveRanking");
        if (callback) callback();
        RaiseInitDone();
        return;
    }
    BackendQuery query;
    query.className = rankingClassName;
    query.equalTo = {{"mobileID", mobileID}};
    query.order = "createdAt,objectId";  // "the first record" is the oldest one
    // Stored as the boards will show it, so that every game reads the same name.
    const std::string plainName = PlainText::Bounded(name, kMaxNameCharacters);
    // These keys are the ones ToRankingData reads back; a renamed key would silently turn into its
    // default there.
    json fields = {{"name", plainName.empty() ? kNoName : plainName},
                   {"mobileID", mobileID},
                   {"strStandardScore", strStandardScore},
                   {"doubleupBase", static_cast<double>(doubleupBase)},
                   {"doubleupDigit", doubleupDigit},
                   {"doubleupRoundNum", doubleupRoundNum},
                   {"doubleupCollectionNum", doubleupCollectionNum}};
    const LifeToken::Watch alive = life_.watch();
    // The record is owned: the installation's account (or the player's named one)
    // is signed in first, and only a record that account may write is updated.
    Client().EnsureUser([this, alive, query = std::move(query), fields = std::move(fields)](const BackendStatus& user) {
        // The component may be gone by the time the sign-in answers. The search and the save that
        // follow repeat the test for the same reason.
        if (!alive.alive()) return;
        if (!user.ok()) {
            Finish(user, "SaveRanking sign-in");
            RaiseInitDone();
            return;
        }
        Client().FindObjects(query, [this, alive, fields](const BackendStatus& status, std::vector<BackendObject>& found) {
            if (!alive.alive()) return;
            if (!status.ok()) {
                Finish(status, "SaveRanking search");
                RaiseInitDone();
                return;
            }
            SaveOwnRecord(found, fields);
        });
    });
}

// Updates the first record in `found` that the current account may write, or creates a new one
// when there is none. The search sorts by creation time, so with several writable records the
// oldest is reused.
void QuickRanking::SaveOwnRecord(std::vector<BackendObject>& found, const nlohmann::json& fields) {
    const std::string owner = Client().currentUser() ? Client().currentUser()->objectId : std::string();
    const auto writable = std::find_if(found.begin(), found.end(),
                                       [&owner](const BackendObject& o) { return !owner.empty() && o.Writable(owner); });
    // An empty BackendObject has no id, which the store takes as a create; a found one keeps its
    // id and becomes an update.
    BackendObject record = writable == found.end() ? BackendObject{} : std::move(*writable);
    record.fields = fields;
    // Only a new record gets an ACL here; a found one goes back with the ACL it already had.
    if (record.objectId.empty() && !owner.empty()) record.acl = BackendObject::OwnedBy(owner);
    // Remembered before the save is answered, so HandOver can look the record up by the same
    // mobileID.
    m_nMobileID = fields["mobileID"].get<std::string>();
    m_strName = fields["name"].get<std::string>();
    const LifeToken::Watch alive = life_.watch();
    Client().SaveObject(rankingClassName, std::move(record),
                        [this, alive](const BackendStatus& saved, const BackendObject& object) {
                            if (!alive.alive()) return;
                            Finish(saved, "SaveRanking save");
                            if (saved.ok()) {
                                // Changed only after a successful save, so a failed one leaves the
                                // id of the last saved record in place.
                                currentObjectid = object.objectId;
                                eng::Log::Info("SaveRanking saved " + object.objectId);
                            }
                            RaiseInitDone();
                        });
}

// ---- count ------------------------------------------------------------------------

void QuickRanking::CheckTotal(std::function<void()> callback) {
    eng::Log::Info("CheckTotal");
    if (!CheckNCMBValid()) {
        if (callback) callback();
        return;
    }
    BackendQuery query;
    query.className = rankingClassName;
    const LifeToken::Watch alive = life_.watch();
    Client().CountObjects(std::move(query), [this, alive](const BackendStatus& status, int64_t total) {
        if (!alive.alive()) return;
        if (!status.ok()) {
            Finish(status, "CheckTotal");
            rankingDataValid_ = false;
        } else {
            // Limited while still 64 bits wide, so a total of 3000000000 becomes 2147483647 and
            // not a negative number.
            m_nSerchTotal = static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
            eng::Log::Info("CheckTotal " + std::to_string(m_nSerchTotal));
        }
        RaiseInitDone();
    });
}

// ---- pages ------------------------------------------------------------------------

void QuickRanking::AppendPage(std::vector<BackendObject>& page) {
    // The set holds views of ids owned by rankingDataList and `page`, so neither may change while
    // it is in use. That is why accepted records gather in `fresh` and join the list only after
    // the loop.
    std::unordered_set<std::string_view> known;
    known.reserve(rankingDataList.size() + page.size());
    for (const RankingData& data : rankingDataList) known.insert(data.objectid);
    std::vector<RankingData> fresh;
    fresh.reserve(page.size());
    // Positions start at 1 on each page and count accepted records only: if the second of three is
    // refused, the others get 1 and 2.
    int32_t position = 1;
    for (const BackendObject& object : page) {
        // insert reports false for an id already in the list or seen earlier on this page, so a
        // repeated record is dropped.
        if (!known.insert(object.objectId).second) continue;
        std::string why;
        std::optional<RankingData> record = ToRankingData(object, position, &why);
        if (!record) {
            eng::Log::Info("FetchRanking skips record " + object.objectId + ": " + why);
            continue;
        }
        fresh.push_back(std::move(*record));
        ++position;
    }
    rankingDataList.insert(rankingDataList.end(), std::make_move_iterator(fresh.begin()),
                           std::make_move_iterator(fresh.end()));
    // The cursor follows the last record received, even a skipped one; otherwise a page ending in
    // refused records would be partly fetched again. An empty page leaves it where it was.
    if (!page.empty()) serchAfter_ = page.back().objectId;
    // A full page may have more behind it. When the total is an exact multiple of kPageSize, one
    // further, empty page is needed to turn this false.
    morePages_ = page.size() >= static_cast<size_t>(kPageSize);
}

void QuickRanking::ResetSerch() {
    m_nSerchTotal = 0;
    m_nSerchCnt = 0;
    rankingDataList.clear();
    // With the list cleared but the cursor kept, the next fetch would begin in the middle of the
    // ranking.
    serchAfter_.clear();
    morePages_ = true;
}

void QuickRanking::Finish(const BackendStatus& status, const char* what) {
    m_nRet = status.ok();
    // Success is stored too, so an ok status here replaces the failure of an earlier operation.
    lastFailure_ = status;
    if (!status.ok()) eng::Log::Info(std::string(what) + " failed (" + std::to_string(status.code) + "): " + status.message);
}

void QuickRanking::FetchRanking(std::function<void()> callback) {
    eng::Log::Info("FetchRanking after " + (serchAfter_.empty() ? std::string("the start") : serchAfter_));
    if (!CheckNCMBValid()) {
        if (callback) callback();
        return;
    }
    BackendQuery query;
    query.className = rankingClassName;
    query.limit = kPageSize;
    // The cursor works only in this order: each page asks for ids greater than the last one seen.
    // Unlike a skip count, this does not shift when records are added or deleted between pages.
    query.order = "objectId";
    if (!serchAfter_.empty()) query.greaterThan = {{"objectId", serchAfter_}};
    const LifeToken::Watch alive = life_.watch();
    Client().FindObjects(std::move(query), [this, alive, callback = std::move(callback)](
                                               const BackendStatus& status, std::vector<BackendObject>& page) {
        if (!alive.alive()) return;
        // Runs before the callback and the listeners, so both find the outcome of this fetch in
        // the members.
        Finish(status, "FetchRanking");
        if (!status.ok()) {
            rankingDataValid_ = false;
        } else {
            AppendPage(page);
            rankingDataValid_ = true;
            // Works through the whole list, not just the records that this page added.
            ConvStandardScores();
            // Counts records received, including skipped ones, so it can be larger than
            // rankingDataList.
            m_nSerchCnt += static_cast<int32_t>(page.size());
            eng::Log::Info("FetchRanking got " + std::to_string(page.size()));
        }
        if (callback) callback();
        RaiseInitDone();
    });
}

}  // namespace game
