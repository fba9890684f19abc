#pragma once
// One request for an advert, with the network extras that shape what is served
// ("npa" = "1": no personalised adverts).
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

struct AdRequest {
    std::vector<std::pair<std::string, std::string>> extras;  // in the order added

    AdRequest& AddExtra(std::string key, std::string value) {
        extras.emplace_back(std::move(key), std::move(value));
        return *this;
    }
    std::optional<std::string> Extra(std::string_view key) const {
        for (const auto& [k, v] : extras)
            if (k == key) return v;
        return std::nullopt;
    }
};

}  // namespace game
