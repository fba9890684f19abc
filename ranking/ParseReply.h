#pragma once
// Reads the Parse Server's replies. A reply is trusted for nothing: every value the
// game goes on to use is checked for its type, range and size here, and a reply of
// any other shape becomes a failed request with a reason for the log, never an
// exception or a half-filled result.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "ranking/BackendObject.h"
#include "ranking/BackendStatus.h"
#include "ranking/BackendUser.h"

namespace game {

class ParseReply {
public:
    ParseReply() = delete;

    static constexpr size_t kMaxDepth = 16;         // nesting of arrays and objects in a reply
    static constexpr size_t kMaxIdLength = 64;      // object ids and time stamps
    static constexpr size_t kMaxMessageLength = 300;  // bytes of a server's error text kept for the log
    static constexpr size_t kMaxSessionLength = 256;
    static constexpr size_t kMaxUsernameLength = 1024;

    // The body as JSON; a failure when it is not JSON or nested deeper than kMaxDepth.
    static BackendStatus Parse(std::string_view body, nlohmann::json& reply);
    // The failure an error reply stands for: the server's code when it is a real
    // error code, and its text, cut to kMaxMessageLength.
    static BackendStatus Error(long httpStatus, std::string_view body);

    // The "results" of a find: every item an object with a valid id; no more than
    // `maxCount` of them.
    static BackendStatus Objects(const nlohmann::json& reply, size_t maxCount, std::vector<BackendObject>& results);
    static BackendStatus Count(const nlohmann::json& reply, int64_t& count);
    // The answer to a create (`created`) or an update of `object`.
    static BackendStatus Saved(const nlohmann::json& reply, bool created, BackendObject& object);
    // One item of a batch answer: its "success" read as Saved, or its "error".
    static BackendStatus BatchItem(const nlohmann::json& item, bool created, BackendObject& object);
    // A user answer; `needsToken`: it must carry a session token (sign-up, log-in).
    static BackendStatus User(const nlohmann::json& reply, bool needsToken, BackendUser& user);

    // An object id as the backends make them: 1 to kMaxIdLength letters, digits,
    // '_' or '-'.
    static bool ValidId(std::string_view id);
};

}  // namespace game
