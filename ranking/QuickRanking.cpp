#include "ranking/QuickRanking.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "engine/FloatText.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "ranking/BackendClient.h"
#include "ranking/NetworkReachability.h"

namespace game {

QuickRanking* QuickRanking::Instance = nullptr;

namespace {

using nlohmann::json;

const json* Key(const json& fields, const char* key) {
    const auto it = fields.find(key);
    return it == fields.end() || it->is_null() ? nullptr : &*it;
}

std::string TextOr(const json& fields, const char* key, const char* fallback) {
    const json* value = Key(fields, key);
    if (!value) return fallback;
    return value->is_string() ? value->get<std::string>() : value->dump();
}

double NumberOr(const json& fields, const char* key, double fallback) {
    const json* value = Key(fields, key);
    if (!value) return fallback;
    if (value->is_number()) return value->get<double>();
    if (value->is_string()) {
        const std::string text = value->get<std::string>();
        double parsed = 0.0;
        const auto [end, error] = eng::FloatText::FromChars(text.data(), text.data() + text.size(), parsed);
        if (error == std::errc() && end == text.data() + text.size()) return parsed;
    }
    return fallback;
}

// A double narrowed to a float, saturating instead of overflowing.
float ToFloat(double value) {
    return static_cast<float>(std::clamp(value, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

// A number as a 32-bit integer: rounded to the nearest (ties to even), saturating.
int32_t ToInt32(double value) {
    constexpr double kMin = std::numeric_limits<int32_t>::min();
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(std::nearbyint(value), kMin, kMax));
}

}  // namespace

void QuickRanking::Describe(eng::Fields<QuickRanking>& f) {
    f("rankingClassName", &QuickRanking::rankingClassName)("count", &QuickRanking::count);
}

BackendClient& QuickRanking::Client() { return BackendClient::Instance(); }

void QuickRanking::Awake() {
    if (Instance && Instance != this) {
        gameObject().scene().Destroy(gameObject());
        return;
    }
    Instance = this;
    gameObject().scene().DontDestroyOnLoad(gameObject());
    CheckNCMBValid();
}

void QuickRanking::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void QuickRanking::Update() {
    if (Instance == this) Client().Dispatch();
}

bool QuickRanking::CheckNCMBValid() {
    if (!Client().needsNetwork()) return true;
    if (NetworkReachability::Current() == NetworkReachability::Kind::NotReachable) {
        eng::Log::Warning(kNoNetworkWarning);
        return false;
    }
    return true;
}

eng::ListenerId QuickRanking::AddListenerToInitDone(std::function<void()> action) {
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

RankingData QuickRanking::ToRankingData(const BackendObject& object, int32_t rankNum) {
    const json& f = object.fields;
    return RankingData(TextOr(f, "mobileID", kDefaultMobileID), TextOr(f, "name", kNoName), rankNum,
                       TextOr(f, "strStandardScore", kDefaultStandardScore), ToFloat(NumberOr(f, "doubleupBase", 0.0)),
                       ToInt32(NumberOr(f, "doubleupDigit", 0.0)), ToInt32(NumberOr(f, "doubleupRoundNum", 0.0)),
                       ToInt32(NumberOr(f, "doubleupCollectionNum", 0.0)), object.objectId);
}

// ---- save -------------------------------------------------------------------------

void QuickRanking::SaveRanking(const std::string& mobileID, const std::string& name,
                               const std::string& strStandardScore, float doubleupBase, int32_t doubleupDigit,
                               int32_t doubleupRoundNum, int32_t doubleupCollectionNum,
                               std::function<void()> callback) {
    eng::Log::Info("SaveRanking " + mobileID);
    if (!CheckNCMBValid()) {
        m_nRet = false;
        if (callback) callback();
        RaiseInitDone();
        return;
    }
    BackendQuery query;
    query.className = rankingClassName;
    query.equalTo = {{"mobileID", mobileID}};
    query.order = "createdAt,objectId";  // "the first record" is the oldest one
    json fields = {{"name", name.empty() ? kNoName : name},
                   {"mobileID", mobileID},
                   {"strStandardScore", strStandardScore},
                   {"doubleupBase", static_cast<double>(doubleupBase)},
                   {"doubleupDigit", doubleupDigit},
                   {"doubleupRoundNum", doubleupRoundNum},
                   {"doubleupCollectionNum", doubleupCollectionNum}};
    const LifeToken::Watch alive = life_.watch();
    Client().FindObjects(std::move(query), [this, alive, fields = std::move(fields)](
                                               const BackendStatus& status, std::vector<BackendObject>& found) {
        if (!alive.alive()) return;
        if (!status.ok()) {
            eng::Log::Info("SaveRanking search failed: " + status.message);
            m_nRet = false;
            RaiseInitDone();
            return;
        }
        BackendObject record = found.empty() ? BackendObject{} : std::move(found.front());
        record.fields = fields;
        m_nMobileID = fields["mobileID"].get<std::string>();
        m_strName = fields["name"].get<std::string>();
        Client().SaveObject(rankingClassName, std::move(record),
                            [this, alive](const BackendStatus& saved, const BackendObject& object) {
                                if (!alive.alive()) return;
                                if (saved.ok()) currentObjectid = object.objectId;
                                eng::Log::Info(saved.ok() ? "SaveRanking saved " + object.objectId
                                                          : "SaveRanking save failed: " + saved.message);
                            });
        m_nRet = true;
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
            eng::Log::Info("CheckTotal failed: " + status.message);
            rankingDataValid_ = false;
            m_nRet = false;
        } else {
            m_nSerchTotal = static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
            eng::Log::Info("CheckTotal " + std::to_string(m_nSerchTotal));
        }
        RaiseInitDone();
    });
}

// ---- pages ------------------------------------------------------------------------

void QuickRanking::AppendPage(std::vector<BackendObject>& page) {
    std::unordered_set<std::string_view> known;
    known.reserve(rankingDataList.size() + page.size());
    for (const RankingData& data : rankingDataList) known.insert(data.objectid);
    std::vector<RankingData> fresh;
    fresh.reserve(page.size());
    int32_t position = 1;
    for (const BackendObject& object : page) {
        if (!object.objectId.empty() && !known.insert(object.objectId).second) continue;
        fresh.push_back(ToRankingData(object, position++));
    }
    rankingDataList.insert(rankingDataList.end(), std::make_move_iterator(fresh.begin()),
                           std::make_move_iterator(fresh.end()));
}

void QuickRanking::FetchRanking(std::function<void()> callback) {
    eng::Log::Info("FetchRanking skip " + std::to_string(m_nSerchCnt));
    if (!CheckNCMBValid()) {
        if (callback) callback();
        return;
    }
    BackendQuery query;
    query.className = rankingClassName;
    query.limit = kPageSize;
    query.skip = m_nSerchCnt;
    query.order = "objectId";
    const LifeToken::Watch alive = life_.watch();
    Client().FindObjects(std::move(query), [this, alive, callback = std::move(callback)](
                                               const BackendStatus& status, std::vector<BackendObject>& page) {
        if (!alive.alive()) return;
        if (!status.ok()) {
            eng::Log::Info("FetchRanking failed: " + status.message);
            rankingDataValid_ = false;
            m_nRet = false;
        } else {
            AppendPage(page);
            rankingDataValid_ = true;
            ConvStandardScores();
            m_nRet = true;
            m_nSerchCnt += static_cast<int32_t>(page.size());
            eng::Log::Info("FetchRanking got " + std::to_string(page.size()));
        }
        if (callback) callback();
        RaiseInitDone();
    });
}

}  // namespace game
