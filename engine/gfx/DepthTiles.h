#pragma once
// The farthest depth of a kept picture (SettledItems) in each tile of its pixels,
// read back once the picture is drawn, and what it was drawn for: the view and the
// settled things. A moving thing wholly behind it in every tile it covers cannot show
// in front of the kept picture, however it moves within its bounds, and is left out
// before it costs the renderer its vertices and its pixels' depth tests (the wheels
// turning behind the cabinet's walls).
#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace eng {

class DepthTiles {
public:
    static constexpr int kTile = 16;  // pixels a side

    // Takes the depths of a `width` × `height` picture (bottom row first, 0 near, 1
    // far) drawn for `viewProjection` and `keys`.
    void Fill(const std::vector<float>& depths, int width, int height, const Mat4& viewProjection,
              const std::vector<const void*>& keys);
    void Clear() { width_ = height_ = 0; }
    // The tiles stand for a picture of this view and these settled things.
    bool Matches(const Mat4& viewProjection, int width, int height, const std::vector<const void*>& keys) const;
    // True when the sphere at `centre` of `radius` (world) lies behind the picture in
    // every tile of the picture its outline may cover; false when that cannot be told
    // (it reaches the eye's plane).
    bool Hides(const Vec3& centre, float radius) const;

private:
    int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
    Mat4 viewProjection_{1.0f};
    std::vector<float> farthest_;  // per tile, rows from the bottom
    std::vector<const void*> keys_;
};

}  // namespace eng
