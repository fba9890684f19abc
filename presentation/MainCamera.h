#pragma once
// The main camera's viewpoints: one for normal play and one for each stage of the
// jackpot chances and payouts. The controller picks a viewpoint and advances the
// glide from its fixed step; on creation the camera widens or narrows its view so
// that the machine keeps the width it has on a 9:16 screen.
#include <cstdint>

#include "engine/Object.h"

namespace eng {
class Camera;
}

namespace game {

class MainCamera : public eng::ComponentOf<MainCamera> {
public:
    static constexpr const char* kTypeName = "MainCamera";
    static void Describe(eng::Fields<MainCamera>& f);

    enum class TargetPosState : int32_t { nomal = 0, jpc = 1, sjpc = 2, exjpc = 3, jpPay = 4 };
    enum class state : int32_t { stop = 0, go = 1 };

    static constexpr float kArrival = 0.0001f;  // step length that ends a glide, units

    // Viewpoints: world positions and local Euler angles in degrees, signed (−180, 180].
    eng::Vec3 NomalPos{0.0f};
    eng::Vec3 JPCPos{0.0f};
    eng::Vec3 SJPCPos{0.0f};
    eng::Vec3 EXJPCPos{0.0f};
    eng::Vec3 JPPayPos{0.0f};
    eng::Vec3 NomalRotation{0.0f};
    eng::Vec3 JPCRotation{0.0f};
    eng::Vec3 SJPCRotation{0.0f};
    eng::Vec3 EXJPCRotation{0.0f};
    eng::Vec3 JPPayRotation{0.0f};
    float speed = 1.0f;  // ease rate per second

    state s = state::stop;
    TargetPosState _targetPosState = TargetPosState::nomal;
    eng::Transform* ts = nullptr;
    eng::Vec3 _targetPos{0.0f};
    eng::Vec3 _targetRotation{0.0f};
    eng::Vec3 curPos{0.0f};
    eng::Vec3 curRot{0.0f};
    float x = 0.0f;  // current angles in signed form during a step, degrees
    float y = 0.0f;
    float z = 0.0f;
    eng::Camera* camera = nullptr;  // the camera fitted on creation
    float baseWidth = 9.0f;         // design aspect ratio
    float baseHeight = 16.0f;

    void Awake() override;
    void Start() override;

    // Starts a glide to viewpoint p from wherever the camera stands.
    void SetTargetPos(TargetPosState p);
    // One fixed step of the glide.
    void MyUpdate();

    // Vertical field of view, degrees, that keeps the horizontal extent of
    // `fieldOfView` on a baseWidth:baseHeight screen on a width × height one.
    static float FittedFieldOfView(float fieldOfView, float width, float height, float baseWidth, float baseHeight);

private:
    void FitFieldOfView();
};

}  // namespace game
