#include "engine/Math.h"

#include <cmath>
#include <glm/gtx/euler_angles.hpp>

namespace eng {

Quat QuatFromEuler(const Vec3& degrees) {
    const Vec3 r = glm::radians(degrees);
    // Applied to a vector: first z, then x, then y, so the product is Y * X * Z.
    const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

float WrapDegrees360(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

Vec3 EulerFromQuat(const Quat& rotation) {
    const glm::mat4 m = glm::mat4_cast(glm::normalize(rotation));
    float y = 0.0f, x = 0.0f, z = 0.0f;
    glm::extractEulerAngleYXZ(m, y, x, z);
    Vec3 deg = glm::degrees(Vec3(x, y, z));
    // Snap values within float noise of a whole turn so that 0 does not read as 359.99999.
    for (int i = 0; i < 3; ++i) {
        deg[i] = WrapDegrees360(deg[i]);
        if (deg[i] > 359.9999f) deg[i] = 0.0f;
    }
    return deg;
}

}  // namespace eng
