#pragma once
// A light source; the renderer reads it. Positioned and aimed by its transform
// (a directional or spot light shines along forward).
#include <cstdint>

#include "engine/Object.h"

namespace eng {

enum class LightType : int32_t { Spot = 0, Directional = 1, Point = 2 };

class Light : public ComponentOf<Light> {
public:
    static constexpr const char* kTypeName = "Light";
    static void Describe(Fields<Light>& f);

    LightType type = LightType::Directional;  // scene field "lightType"
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float intensity = 1.0f;
    float range = 10.0f;      // units; point and spot lights
    float spotAngle = 30.0f;  // full cone angle, degrees
    int32_t cullingMask = -1;  // layers lit, one bit per layer
};

}  // namespace eng
