#pragma once
// The backend store spoken over the REST protocol of Parse Server: classes under
// /classes, batches under /batch, accounts under /users, /login and /logout, with
// the application id and client key in every request and the session token only in
// account requests. Error answers keep the server's code and message.
#include <memory>
#include <string>

#include "ranking/BackendConfig.h"
#include "ranking/BackendStore.h"
#include "ranking/HttpClient.h"

namespace game {

class ParseRestStore : public BackendStore {
public:
    // Objects per batch request; servers may refuse larger batches.
    static constexpr size_t kBatchSize = 50;

    explicit ParseRestStore(const BackendConfig& config, const HttpSettings& http = {});

    BackendStatus Find(const BackendQuery& query, std::vector<BackendObject>& results) override;
    BackendStatus Count(const BackendQuery& query, int64_t& count) override;
    BackendStatus Save(const std::string& className, BackendObject& object, const std::string& sessionToken) override;
    BackendStatus SaveAll(const std::string& className, std::vector<BackendObject>& objects) override;
    BackendStatus Delete(const std::string& className, const std::string& objectId,
                         const std::string& sessionToken) override;
    BackendStatus SignUp(const std::string& username, const std::string& password, BackendUser& user) override;
    BackendStatus LogInAnonymously(const std::string& installationId, BackendUser& user) override;
    BackendStatus Upgrade(const std::string& username, const std::string& password, BackendUser& user) override;
    BackendStatus LogIn(const std::string& username, const std::string& password, BackendUser& user) override;
    BackendStatus CurrentUser(const std::string& sessionToken, BackendUser& user) override;
    BackendStatus LogOut(const std::string& sessionToken) override;
    std::string Describe() const override;
    bool needsNetwork() const override { return !loopback_; }
    void Interrupt() override { http_.Interrupt(); }
    bool TakeWaiting() override { return http_.TakeWaiting(); }

    // Sends one request with the application's headers plus `extraHeaders`; answers
    // the parsed JSON of a successful reply. Exposed for test fixtures that declare
    // classes of their own.
    BackendStatus Request(const char* method, const std::string& path, const std::string& query,
                          const nlohmann::json* body, nlohmann::json& reply,
                          const std::vector<std::string>& extraHeaders = {});

private:
    static bool ValidClassName(const std::string& name);
    std::string QueryString(const BackendQuery& query, bool countOnly) const;
    static std::vector<std::string> SessionHeader(const std::string& sessionToken);
    BackendStatus UserRequest(const char* method, const std::string& path, const nlohmann::json* body,
                              const std::string& sessionToken, BackendUser& user, bool readsUser = true);

    BackendConfig config_;
    std::string base_;       // serverURL without a trailing '/'
    std::string mountPath_;  // the URL's path, as batch requests name their targets
    std::string host_;
    bool loopback_ = false;
    HttpClient http_;
};

}  // namespace game
