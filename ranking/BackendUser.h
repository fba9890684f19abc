#pragma once
// A signed-in user account: who it is and the session that proves it.
#include <string>

namespace game {

struct BackendUser {
    std::string objectId;
    std::string username;
    std::string sessionToken;  // sent only with requests that act as the user; never logged
    // The installation's own account, made without a name or password; signing up
    // gives it both and keeps its records.
    bool anonymous = false;
};

}  // namespace game
