#pragma once
// A search among the objects of one class: keys that must equal given values, an
// order, and a window of the ordered result.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace game {

struct BackendQuery {
    static constexpr int32_t kDefaultLimit = 100;  // what the backend returns when no limit is asked

    std::string className;
    nlohmann::json equalTo = nlohmann::json::object();  // key → value every result carries
    // key → value every result's key lies above; with the same key as the order, a
    // cursor that windows stay on however others insert meanwhile.
    nlohmann::json greaterThan = nlohmann::json::object();
    int32_t limit = -1;  // objects at most; -1: the backend's default
    int32_t skip = 0;    // objects of the ordered result passed over first
    // Comma-separated keys, a leading '-' for descending; empty: the backend's own
    // order, which need not be stable between calls.
    std::string order;
};

}  // namespace game
