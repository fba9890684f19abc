#pragma once
// The outcome of one backend request: success, or the backend's error code with its
// message. The codes are those of the Parse REST protocol, which the embedded store
// answers with too, so callers treat both backends alike.
#include <cstdint>
#include <string>

namespace game {

struct BackendStatus {
    static constexpr int32_t kOk = 0;
    static constexpr int32_t kNoNetwork = -2;  // ours: the device has no network, nothing was sent
    static constexpr int32_t kOtherCause = -1;
    static constexpr int32_t kInternalServerError = 1;
    static constexpr int32_t kConnectionFailed = 100;
    static constexpr int32_t kObjectNotFound = 101;  // also a wrong user name or password
    static constexpr int32_t kInvalidQuery = 102;
    static constexpr int32_t kInvalidClassName = 103;
    static constexpr int32_t kInvalidJson = 107;
    static constexpr int32_t kOperationForbidden = 119;
    static constexpr int32_t kTimeout = 124;
    static constexpr int32_t kValidationError = 142;
    static constexpr int32_t kRequestLimitExceeded = 155;
    static constexpr int32_t kUsernameMissing = 200;
    static constexpr int32_t kPasswordMissing = 201;
    static constexpr int32_t kUsernameTaken = 202;
    static constexpr int32_t kEmailTaken = 203;
    static constexpr int32_t kSessionMissing = 206;
    static constexpr int32_t kInvalidSessionToken = 209;
    static constexpr int32_t kLinkedElsewhere = 208;  // the account's sign-in data belongs to another user

    int32_t code = kOk;
    std::string message;  // the backend's own words; empty on success

    bool ok() const { return code == kOk; }
    static BackendStatus Ok() { return {}; }
    static BackendStatus Error(int32_t errorCode, std::string text) { return {errorCode, std::move(text)}; }
};

}  // namespace game
