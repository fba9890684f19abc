#pragma once
// One stored object of a backend class: the identity and times the backend gives
// it, and its keys with their JSON values.
#include <nlohmann/json.hpp>
#include <string>

namespace game {

struct BackendObject {
    std::string objectId;   // empty until the backend stored it
    std::string createdAt;  // ISO 8601, UTC, as the backend wrote it
    std::string updatedAt;
    nlohmann::json fields = nlohmann::json::object();  // key → value, identity keys excluded
    // Who may read and write it, as the backend's ACL: {"*": {"read": true}, <user
    // id>: {"read": true, "write": true}}; null: anyone may do both.
    nlohmann::json acl;

    // Whether the ACL lets the user of `userId` change the object.
    bool Writable(const std::string& userId) const {
        if (!acl.is_object()) return true;
        for (const std::string& who : {std::string("*"), userId}) {
            const auto entry = acl.find(who);
            if (!who.empty() && entry != acl.end() && entry->is_object() && entry->value("write", false) == true)
                return true;
        }
        return false;
    }
    // Everyone reads, only `userId` writes.
    static nlohmann::json OwnedBy(const std::string& userId) {
        return {{"*", {{"read", true}}}, {userId, {{"read", true}, {"write", true}}}};
    }
};

}  // namespace game
