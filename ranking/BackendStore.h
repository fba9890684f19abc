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
    // Creates the object when it has no objectId yet (and gives it one), otherwise
    // sets the object's keys on the stored object of that id.
    virtual BackendStatus Save(const std::string& className, BackendObject& object) = 0;
    // Save for many objects at once; stops at the first failure.
    virtual BackendStatus SaveAll(const std::string& className, std::vector<BackendObject>& objects) = 0;

    // A new account, signed in at once.
    virtual BackendStatus SignUp(const std::string& username, const std::string& password, BackendUser& user) = 0;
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
