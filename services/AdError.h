#pragma once
// Why an advert could not be loaded or shown, as the advertising client words it.
#include <string>

namespace game {

struct AdError {
    std::string message;
};

}  // namespace game
