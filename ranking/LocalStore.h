#pragma once
// The embedded backend: one SQLite file in the data directory that answers like the
// REST backend (classes of JSON objects, equality queries, order with objectId as
// the last key so windows are stable, limit and skip, counts, users and sessions),
// so the ranking and the account scenes work with no server. Passwords are kept
// only as libsodium's salted, memory-hard hashes (crypto_pwhash_str); sessions only
// as hashes of their tokens.
#include <string>

#include "ranking/BackendStore.h"

struct sqlite3;

namespace game {

class LocalStore : public BackendStore {
public:
    static constexpr const char* kFileName = "backend-local.sqlite";

    // The file is opened (and made) at the first request.
    explicit LocalStore(std::string path);
    ~LocalStore() override;
    LocalStore(const LocalStore&) = delete;
    LocalStore& operator=(const LocalStore&) = delete;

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
    std::string Describe() const override { return "embedded store " + path_; }
    bool needsNetwork() const override { return false; }

private:
    class Statement;
    BackendStatus Open();
    BackendStatus Exec(const char* sql);
    BackendStatus SqlError(const char* what) const;
    BackendStatus Migrate();
    BackendStatus Insert(const std::string& className, BackendObject& object);
    BackendStatus Update(const std::string& className, BackendObject& object, const std::string& sessionToken);
    BackendStatus SessionUser(const std::string& sessionToken, std::string& userId);
    BackendStatus PasswordHash(const std::string& password, std::string& hash) const;
    BackendStatus NewSession(const std::string& userId, BackendUser& user);

    std::string path_;
    sqlite3* db_ = nullptr;
};

}  // namespace game
