#include "engine/gfx/LightResponse.h"

#include <cmath>

namespace eng {

float LightResponse::Strength(float intensity) {
    if (!(intensity > 0.0f)) return 0.0f;  // dark, negative or not a number
    return intensity <= 1.0f ? intensity : 1.0f + std::log(intensity);
}

}  // namespace eng
