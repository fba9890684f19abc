#pragma once
// Size of a banner advert in screen pixels, and where on the screen it sits.
#include <cstdint>

namespace game {

enum class AdPosition : int32_t { Top = 0, Bottom = 1 };

struct AdSize {
    static constexpr int32_t kFullWidth = -1;  // as wide as the screen

    int32_t width = 0;   // pixels
    int32_t height = 0;  // pixels
};

}  // namespace game
