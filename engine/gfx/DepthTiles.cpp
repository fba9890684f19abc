#include "engine/gfx/DepthTiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {

// Depth a moving thing must lie beyond the picture's to count as hidden: well above
// the rounding of a 24-bit depth buffer and of the rasteriser's interpolation.
constexpr float kDepthMargin = 1e-5f;

}  // namespace

void DepthTiles::Fill(const std::vector<float>& depths, int width, int height, const Mat4& viewProjection,
                      const std::vector<const void*>& keys) {
    width_ = width;
    height_ = height;
    columns_ = (width + kTile - 1) / kTile;
    rows_ = (height + kTile - 1) / kTile;
    viewProjection_ = viewProjection;
    keys_ = keys;
    farthest_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), 0.0f);
    for (int y = 0; y < height; ++y) {
        float* row = &farthest_[static_cast<size_t>(y / kTile) * static_cast<size_t>(columns_)];
        const float* depth = &depths[static_cast<size_t>(y) * static_cast<size_t>(width)];
        for (int x = 0; x < width; ++x) row[x / kTile] = std::max(row[x / kTile], depth[x]);
    }
}

bool DepthTiles::Matches(const Mat4& viewProjection, int width, int height, const std::vector<const void*>& keys) const {
    return width_ > 0 && width == width_ && height == height_ &&
           std::memcmp(&viewProjection, &viewProjection_, sizeof(Mat4)) == 0 && keys == keys_;
}

bool DepthTiles::Hides(const Vec3& centre, float radius) const {
    if (width_ <= 0 || !(radius > 0.0f)) return false;
    // The corners of the cube round the sphere: their nearest depth is no farther than
    // the sphere's, their outline holds the sphere's.
    Vec2 low(1e30f), high(-1e30f);
    float nearest = 1e30f;
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner = centre + radius * Vec3((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        const Vec4 clip = viewProjection_ * Vec4(corner, 1.0f);
        if (clip.w <= 1e-6f) return false;
        const Vec3 ndc = Vec3(clip) / clip.w;
        low = glm::min(low, Vec2(ndc));
        high = glm::max(high, Vec2(ndc));
        nearest = std::min(nearest, ndc.z * 0.5f + 0.5f);
    }
    // What lies beyond the picture's edges is not drawn.
    low = glm::max(low, Vec2(-1.0f));
    high = glm::min(high, Vec2(1.0f));
    if (low.x > high.x || low.y > high.y) return false;
    const int x0 = static_cast<int>((low.x * 0.5f + 0.5f) * static_cast<float>(width_)) / kTile;
    const int y0 = static_cast<int>((low.y * 0.5f + 0.5f) * static_cast<float>(height_)) / kTile;
    const int x1 = std::min(columns_ - 1, static_cast<int>((high.x * 0.5f + 0.5f) * static_cast<float>(width_)) / kTile);
    const int y1 = std::min(rows_ - 1, static_cast<int>((high.y * 0.5f + 0.5f) * static_cast<float>(height_)) / kTile);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (!(nearest > farthest_[static_cast<size_t>(y) * static_cast<size_t>(columns_) + static_cast<size_t>(x)] + kDepthMargin))
                return false;
    return true;
}

}  // namespace eng
