#pragma once
// What the player reads when a backend request failed: a Japanese sentence chosen
// by the failure's code. The server's own words (English, and not meant for
// players) go to the log only.
#include <string>

#include "ranking/BackendStatus.h"

namespace game {

class BackendErrorText {
public:
    BackendErrorText() = delete;

    // Where the request came from: a wrong name or password and a missing record
    // share one code.
    enum class Context { Ranking, Account };

    static std::string Japanese(const BackendStatus& status, Context context = Context::Ranking);
};

}  // namespace game
