#include "bench/BenchField.h"

#include <cmath>

namespace bench {
namespace {

constexpr int kSectors = 8;
constexpr float kPi = 3.14159265358979f;

}  // namespace

BenchField BenchField::Make(int ballCount) {
    BenchField f;
    // Thick walls: a deep pile pressed by the pusher squeezes balls through thin ones.
    f.statics = {
        {{0, -0.2f, 0}, {3.8f, 0.4f, 4.8f}},     // floor, top at y = 0
        {{-1.7f, 1.0f, 0}, {0.4f, 2.0f, 4.8f}},  // left wall, face at x = −1.5
        {{1.7f, 1.0f, 0}, {0.4f, 2.0f, 4.8f}},   // right wall, face at x = 1.5
        {{0, 1.0f, -2.2f}, {3.0f, 2.0f, 0.4f}},  // back wall, face at z = −2
        {{0, 1.0f, 2.2f}, {3.0f, 2.0f, 0.4f}},   // front wall, face at z = 2
    };
    f.zone = {{0, 0.25f, 1.8f}, {3.0f, 0.5f, 0.4f}};
    f.pusher = {{0, 0.15f, -1.6f}, {2.9f, 0.3f, 0.8f}};
    f.pusherStroke = 0.4f;
    f.discCenter = {0.7f, 0.35f, 0.9f};
    for (int i = 0; i < kSectors; ++i) f.discSectors.push_back({{0.3f, 0, 0}, {0.42f, 0.05f, 0.12f}});
    f.discSpeed = 1.0f;
    // Balls in layers of 14 × 14 above the floor, each layer shifted a little so the
    // pile does not stand in columns.
    const int perRow = 14, rows = 14;
    for (int i = 0; i < ballCount; ++i) {
        const int layer = i / (perRow * rows);
        const int row = (i / perRow) % rows;
        const int column = i % perRow;
        const float shift = 0.03f * static_cast<float>(layer % 3);
        f.balls.push_back({-1.35f + 0.205f * static_cast<float>(column) + shift,
                           0.6f + 0.22f * static_cast<float>(layer), -1.1f + 0.205f * static_cast<float>(row) + shift});
    }
    return f;
}

eng::Vec3 BenchField::PusherPosition(float seconds) const {
    return pusher.center + eng::Vec3(0, 0, 0.5f * pusherStroke * (std::sin(seconds) + 1.0f));
}

eng::Quat BenchField::DiscRotation(float seconds) const {
    return glm::angleAxis(discSpeed * seconds, eng::Vec3(0, 1, 0));
}

float BenchField::SectorYaw(int i, int count) { return 2.0f * kPi * static_cast<float>(i) / static_cast<float>(count); }

}  // namespace bench
