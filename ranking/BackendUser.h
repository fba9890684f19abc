#pragma once
// A signed-in user account: who it is and the session that proves it.
#include <string>

namespace game {

struct BackendUser {
    std::string objectId;
    std::string username;
    std::string sessionToken;  // sent only with account requests; never logged
};

}  // namespace game
