#pragma once
// What a backend can do: objects of named classes (equality queries, order, limit
// and skip, counts, create or update) and user accounts with sessions. Calls block
// until the backend answered, so they run on the backend client's worker thread,
// one at a time; BackendClient offers them to the game asynchronously.
#include <cstdint>
#include <string>
#include <vector>

#include "ranking/BackendObject.h"
#include "ranking/BackendQuery.h"
#include "ranking/BackendStatus.h"
#include "ranking/BackendUser.h"

namespace game {

class BackendStore {
public:
    virtual ~BackendStore() = default;

    virtual BackendStatus Find(const BackendQuery& query, std::vector<BackendObject>& results) = 0;
    // Objects matching the query's conditions; its order, limit and skip are ignored.
    virtual BackendStatus Count(const BackendQuery& query, int64_t& count) = 0;
    // Creates the object when it has no objectId yet (and gives it one, with its
    // ACL), otherwise sets the object's keys on the stored object of that id. An
    // update needs a session (`sessionToken`) whose user the object's ACL lets write.
    virtual BackendStatus Save(const std::string& className, BackendObject& object, const std::string& sessionToken) = 0;
    // Creates many objects at once, with no session; stops at the first failure.
    virtual BackendStatus SaveAll(const std::string& className, std::vector<BackendObject>& objects) = 0;
    // Clients delete nothing: the answer is always a refusal (the class allows no
    // client deletes), but it is asked so that tests can show the refusal.
    virtual BackendStatus Delete(const std::string& className, const std::string& objectId,
                                 const std::string& sessionToken) = 0;

    // A new account, signed in at once.
    virtual BackendStatus SignUp(const std::string& username, const std::string& password, BackendUser& user) = 0;
    // The account bound to `installationId` (made on the first call), signed in:
    // no name or password, the installation's secret is its proof.
    virtual BackendStatus LogInAnonymously(const std::string& installationId, BackendUser& user) = 0;
    // Gives the anonymous account of `user` a name and password; it keeps its id,
    // its session and so its records.
    virtual BackendStatus Upgrade(const std::string& username, const std::string& password, BackendUser& user) = 0;
    virtual BackendStatus LogIn(const std::string& username, const std::string& password, BackendUser& user) = 0;
    // The user of a session, when the session is still valid.
    virtual BackendStatus CurrentUser(const std::string& sessionToken, BackendUser& user) = 0;
    virtual BackendStatus LogOut(const std::string& sessionToken) = 0;

    // Where the data lives, for the log: no keys, no secrets.
    virtual std::string Describe() const = 0;
    // Whether requests travel over a network (an embedded store needs none).
    virtual bool needsNetwork() const = 0;
    // Asks a call running on another thread to give up soon (at shutdown).
    virtual void Interrupt() {}
    // True (once) when the last call ended only because an answer is still on its way
    // (a browser page, where requests cannot block): the same call is to be made again.
    virtual bool TakeWaiting() { return false; }
};

}  // namespace game
