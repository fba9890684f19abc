#pragma once
// Where the online ranking and the accounts live. Read from `backend.json` in the
// persistent data directory, each value overridable by an environment variable:
//
//   {"serverURL": "https://example.org/parse", "applicationId": "...", "clientKey": "..."}
//   BALLPUSHER_BACKEND_URL, BALLPUSHER_BACKEND_APP_ID, BALLPUSHER_BACKEND_CLIENT_KEY
//
// With no server URL the game uses its embedded store in the data directory, so the
// ranking and the account scenes work offline. Nothing here is built into the game,
// and the client key is never written to the log.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace game {

struct BackendConfig {
    static constexpr const char* kFileName = "backend.json";
    static constexpr const char* kUrlVariable = "BALLPUSHER_BACKEND_URL";
    static constexpr const char* kAppIdVariable = "BALLPUSHER_BACKEND_APP_ID";
    static constexpr const char* kClientKeyVariable = "BALLPUSHER_BACKEND_CLIENT_KEY";

    std::string serverURL;      // Parse Server mount point; empty: the embedded store
    std::string applicationId;
    std::string clientKey;      // secret: never logged
    // Why these settings cannot be used; empty when they can. Plain http is refused
    // for hosts other than this machine, since the keys would travel readable.
    std::string problem;

    bool remote() const { return !serverURL.empty(); }
    bool usable() const { return problem.empty(); }

    // The file in `dataDirectory` (missing: no values), then the environment.
    static BackendConfig Load(const std::string& dataDirectory);
    // Values from one settings document; unknown keys are ignored.
    static BackendConfig FromJson(const nlohmann::json& document);
    // Fills `problem` from the current values.
    void Validate();
};

}  // namespace game
