#pragma once
// What the ranking and account tests share: a private data directory, the two
// backends every behaviour is checked against (the embedded store and a real Parse
// Server, each test with a class of its own), stores that fail or pretend to need a
// network, and a pump that hands the client's finished requests to the frame loop.
//
// The Parse Server is the one tools/test starts: BALLPUSHER_TEST_PARSE_ENV names its
// backend.env (tools/parse-server/start). Without it the server cases are skipped,
// except in CI (CI=true), where a missing server fails them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "ranking/BackendClient.h"
#include "ranking/BackendConfig.h"
#include "ranking/LocalStore.h"
#include "ranking/ParseRestStore.h"
#include "services/Reachability.h"
#include "tests/support/ScratchDir.h"

namespace rankingtest {

using game::BackendClient;
using game::BackendObject;
using game::BackendQuery;
using game::BackendStatus;
using game::BackendStore;
using game::BackendUser;

using testsupport::ScratchDir;

inline std::string RandomSuffix() {
    static std::mt19937_64 random{std::random_device{}()};
    static constexpr char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string out;
    for (int i = 0; i < 10; ++i) out += kDigits[random() % (sizeof(kDigits) - 1)];
    return out;
}

// The server that tools/test started, if any.
struct ParseServerSettings {
    game::BackendConfig config;
    std::string masterKey;

    static std::optional<ParseServerSettings> FromEnvironment() {
        const char* envFile = std::getenv("BALLPUSHER_TEST_PARSE_ENV");
        if (!envFile || !*envFile) return std::nullopt;
        std::ifstream in(envFile);
        if (!in) return std::nullopt;
        std::map<std::string, std::string> values;
        for (std::string line; std::getline(in, line);)
            if (const size_t eq = line.find('='); eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
        ParseServerSettings s;
        s.config.serverURL = values[game::BackendConfig::kUrlVariable];
        s.config.applicationId = values[game::BackendConfig::kAppIdVariable];
        s.config.clientKey = values[game::BackendConfig::kClientKeyVariable];
        s.config.Validate();
        std::ifstream key(std::filesystem::path(envFile).parent_path() / "master.key");
        std::getline(key, s.masterKey);
        if (!s.config.remote() || !s.config.usable() || s.masterKey.empty()) return std::nullopt;
        return s;
    }
};

enum class Backend { Embedded, ParseServer };

inline std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Embedded ? "Embedded" : "ParseServer";
}

// A backend for one test: the store to hand to a client, and the class the test's
// ranking records go to. Server classes are declared with the ranking class's
// fields (as tools/parse-server declares "Ranking") and dropped afterwards.
class TestBackend {
public:
    // Skips (or, in CI, fails) the test when the server is not there; check
    // `available()` after construction.
    explicit TestBackend(Backend kind, const std::filesystem::path& dataDir) : kind_(kind), dataDir_(dataDir) {
        if (kind_ == Backend::Embedded) {
            className_ = "Ranking";
            available_ = true;
            return;
        }
        server_ = ParseServerSettings::FromEnvironment();
        if (!server_) return;
        className_ = "RankingT_" + RandomSuffix();
        admin_ = std::make_unique<game::ParseRestStore>(server_->config);
        std::ifstream schemaFile(std::filesystem::path(BALLPUSHER_SOURCE_DIR) / "tools/parse-server/ranking-schema.json");
        nlohmann::json schema = nlohmann::json::parse(schemaFile, nullptr, false);
        if (schema.is_discarded()) throw std::runtime_error("ranking-schema.json is not readable");
        schema["className"] = className_;
        nlohmann::json reply;
        const BackendStatus status = admin_->Request("POST", "/schemas/" + className_, {}, &schema, reply, MasterHeader());
        if (!status.ok()) throw std::runtime_error("cannot declare the test class: " + status.message);
        available_ = true;
    }
    ~TestBackend() {
        if (!admin_ || !available_) return;
        nlohmann::json reply;
        admin_->Request("DELETE", "/purge/" + className_, {}, nullptr, reply, MasterHeader());
        admin_->Request("DELETE", "/schemas/" + className_, {}, nullptr, reply, MasterHeader());
    }
    TestBackend(const TestBackend&) = delete;
    TestBackend& operator=(const TestBackend&) = delete;

    // GTEST_SKIP or a failure when the backend is missing; true when the test may go on.
    static bool Require(const TestBackend& backend) {
        if (backend.available_) return true;
        const char* ci = std::getenv("CI");
        if (ci && std::string(ci) == "true")
            ADD_FAILURE() << "CI must run the Parse Server tests: tools/test starts the server "
                             "and sets BALLPUSHER_TEST_PARSE_ENV";
        return false;
    }

    bool available() const { return available_; }
    const std::string& className() const { return className_; }
    Backend kind() const { return kind_; }

    std::unique_ptr<BackendStore> MakeStore() const {
        if (kind_ == Backend::Embedded)
            return std::make_unique<game::LocalStore>((dataDir_ / game::LocalStore::kFileName).string());
        return std::make_unique<game::ParseRestStore>(server_->config);
    }

private:
    std::vector<std::string> MasterHeader() const { return {"X-Parse-Master-Key: " + server_->masterKey}; }

    Backend kind_;
    std::filesystem::path dataDir_;
    std::string className_;
    bool available_ = false;
    std::optional<ParseServerSettings> server_;
    std::unique_ptr<game::ParseRestStore> admin_;
};

// A fixture's SetUp ends here without a backend: skipped on a developer's machine, a
// fatal failure in CI, so the test body never runs on a half-built fixture.
#define RANKING_REQUIRE_BACKEND(backend)                                                           \
    do {                                                                                           \
        if (!::rankingtest::TestBackend::Require(backend)) {                                       \
            if (::testing::Test::HasFailure()) FAIL() << "no backend to test against";             \
            GTEST_SKIP() << "no Parse Server: run tools/test, or start tools/parse-server/start "  \
                            "and set BALLPUSHER_TEST_PARSE_ENV to its backend.env";                \
        }                                                                                          \
    } while (0)

// A store that passes every call on, and can be told to fail the next calls of a
// kind, to pretend to need a network, or to report a count other than the truth.
class ScriptedStore : public BackendStore {
public:
    explicit ScriptedStore(std::unique_ptr<BackendStore> inner) : inner_(std::move(inner)) {}

    std::atomic<int> failFinds{0};   // the next n Find calls fail
    std::atomic<int> failCounts{0};  // the next n Count calls fail
    std::atomic<int> extraCount{0};  // added to every count
    std::atomic<int> failSaves{0};   // the next n Save calls are answered as a server error
    std::atomic<int> finds{0};       // Find calls made
    std::atomic<int> counts{0};      // Count calls made
    bool networked = true;

    BackendStatus Find(const BackendQuery& query, std::vector<BackendObject>& results) override {
        ++finds;
        if (failFinds > 0) {
            --failFinds;
            return BackendStatus::Error(BackendStatus::kConnectionFailed, "connection failed: scripted");
        }
        return inner_->Find(query, results);
    }
    BackendStatus Count(const BackendQuery& query, int64_t& count) override {
        ++counts;
        if (failCounts > 0) {
            --failCounts;
            return BackendStatus::Error(BackendStatus::kConnectionFailed, "connection failed: scripted");
        }
        BackendStatus status = inner_->Count(query, count);
        count += extraCount;
        return status;
    }
    BackendStatus Save(const std::string& c, BackendObject& o, const std::string& t) override {
        if (failSaves > 0) {
            --failSaves;
            return BackendStatus::Error(BackendStatus::kInternalServerError, "scripted internal error");
        }
        return inner_->Save(c, o, t);
    }
    BackendStatus SaveAll(const std::string& c, std::vector<BackendObject>& o) override { return inner_->SaveAll(c, o); }
    BackendStatus Delete(const std::string& c, const std::string& id, const std::string& t) override {
        return inner_->Delete(c, id, t);
    }
    BackendStatus LogInAnonymously(const std::string& id, BackendUser& user) override {
        return inner_->LogInAnonymously(id, user);
    }
    BackendStatus Upgrade(const std::string& u, const std::string& p, BackendUser& user) override {
        return inner_->Upgrade(u, p, user);
    }
    BackendStatus SignUp(const std::string& u, const std::string& p, BackendUser& user) override {
        return inner_->SignUp(u, p, user);
    }
    BackendStatus LogIn(const std::string& u, const std::string& p, BackendUser& user) override {
        return inner_->LogIn(u, p, user);
    }
    BackendStatus CurrentUser(const std::string& t, BackendUser& user) override { return inner_->CurrentUser(t, user); }
    BackendStatus LogOut(const std::string& t) override { return inner_->LogOut(t); }
    std::string Describe() const override { return "scripted " + inner_->Describe(); }
    bool needsNetwork() const override { return networked; }

private:
    std::unique_ptr<BackendStore> inner_;
};

// Installs a list of network interfaces for as long as it lives: a wired one that
// is up, or (offline) only the loopback and a link-local address, which reach
// nothing.
class Reachability {
public:
    Reachability() {
        game::Reachability::SetLister([this] {
            using Address = game::Reachability::InterfaceAddress;
            using Family = game::Reachability::Family;
            std::vector<Address> list = {{"lo", true, true, Family::IPv4, false},
                                         {"eth0", true, false, Family::IPv6, true}};
            if (online) list.push_back({"eth0", true, false, Family::IPv4, false});
            return list;
        });
    }
    ~Reachability() { game::Reachability::SetLister({}); }
    Reachability(const Reachability&) = delete;
    Reachability& operator=(const Reachability&) = delete;
    std::atomic<bool> online{true};
    void Set(bool on) { online = on; }
};

// Lets the worker finish, then runs frames, until `done` holds; false when it never
// did within `rounds` rounds (each round waits for the worker, then runs a frame).
inline bool PumpUntil(eng::Engine& engine, BackendClient& client, const std::function<bool()>& done,
                      int rounds = 400) {
    for (int i = 0; i < rounds; ++i) {
        if (done()) return true;
        client.WaitIdle(std::chrono::seconds(60));
        engine.StepFrame();
    }
    return done();
}

// Blocking helpers for seeding and reading a class directly through a store.
inline std::vector<BackendObject> Records(int n, const std::string& prefix) {
    std::vector<BackendObject> out(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        out[static_cast<size_t>(i)].fields = {{"mobileID", prefix + std::to_string(i)},
                                              {"name", "player" + std::to_string(i)},
                                              {"strStandardScore", "1,0,0"},
                                              {"doubleupBase", 1.0 + (i % 97) / 10.0},
                                              {"doubleupDigit", i % 4},
                                              {"doubleupRoundNum", 1 + i % 30},
                                              {"doubleupCollectionNum", i % 55}};
    }
    return out;
}

}  // namespace rankingtest
