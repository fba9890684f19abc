#pragma once
// The benchmark's playfield as plain data, built the same way into our engine and into a
// bare Bullet world: a walled floor, a kinematic pusher sliding along z, a turning disc
// of box sectors with gaps between them, a zone at the front and a pile of balls.
#include <vector>

#include "engine/Math.h"

namespace bench {

struct BenchBox {
    eng::Vec3 center;
    eng::Vec3 size;  // full extents
};

struct BenchField {
    static constexpr float kBallRadius = 0.1f;
    static constexpr float kFriction = 0.6f;  // every surface, combined by average
    static constexpr float kAngularDrag = 0.05f;
    static constexpr float kLostBelow = -0.5f;  // y of a ball that left the field

    std::vector<BenchBox> statics;
    BenchBox zone;
    BenchBox pusher;      // at its rear end
    float pusherStroke;   // units along +z
    eng::Vec3 discCenter;
    std::vector<BenchBox> discSectors;  // relative to discCenter
    float discSpeed;      // radians/s about +y
    std::vector<eng::Vec3> balls;

    static BenchField Make(int ballCount);

    // Where the kinematic bodies stand after `seconds`.
    eng::Vec3 PusherPosition(float seconds) const;
    eng::Quat DiscRotation(float seconds) const;
    // Yaw of disc sector `i` about +y: sectors lie at equal angles round the centre.
    static float SectorYaw(int i, int count);
};

}  // namespace bench
