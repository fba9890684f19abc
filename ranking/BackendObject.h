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
};

}  // namespace game
