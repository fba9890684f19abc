#pragma once
// Widens the view of its object's camera on screens taller than a base ratio, so
// that tall phones see as much of the machine across. Acts once, when created.
#include <cstdint>

#include "engine/Object.h"

namespace game {

class CameraAdjuster3D : public eng::ComponentOf<CameraAdjuster3D> {
public:
    static constexpr const char* kTypeName = "CameraAdjuster3D";
    static void Describe(eng::Fields<CameraAdjuster3D>& f);

    int32_t BaseAspectWidth = 45;
    int32_t BaseAspectHeight = 74;

    void Awake() override;

    // Field of view, degrees, for a width × height screen.
    static float AdjustedFieldOfView(float fieldOfView, float width, float height, int32_t baseAspectWidth,
                                     int32_t baseAspectHeight);
};

}  // namespace game
