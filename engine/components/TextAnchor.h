#pragma once
// Where content sits inside a box: rows top to bottom, columns left to right.
#include <cstdint>

namespace eng {

enum class TextAnchor : int32_t {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

// 0 left, 0.5 centre, 1 right.
inline float HorizontalAlignment(TextAnchor a) { return static_cast<float>(static_cast<int32_t>(a) % 3) * 0.5f; }
// 0 top, 0.5 middle, 1 bottom.
inline float VerticalAlignment(TextAnchor a) { return static_cast<float>(static_cast<int32_t>(a) / 3) * 0.5f; }

}  // namespace eng
