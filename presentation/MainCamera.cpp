#include "presentation/MainCamera.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/Engine.h"
#include "engine/components/Camera.h"

namespace game {

namespace {

struct Viewpoint {
    eng::Vec3 MainCamera::*position;
    eng::Vec3 MainCamera::*rotation;
};

// By TargetPosState.
constexpr std::array<Viewpoint, 5> kViewpoints = {{
    {&MainCamera::NomalPos, &MainCamera::NomalRotation},
    {&MainCamera::JPCPos, &MainCamera::JPCRotation},
    {&MainCamera::SJPCPos, &MainCamera::SJPCRotation},
    {&MainCamera::EXJPCPos, &MainCamera::EXJPCRotation},
    {&MainCamera::JPPayPos, &MainCamera::JPPayRotation},
}};

// Engine angles read back in [0, 360); the viewpoints are given in (−180, 180].
float Signed(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }
float Unsigned(float degrees) { return degrees < 0.0f ? degrees + 360.0f : degrees; }

}  // namespace

void MainCamera::Describe(eng::Fields<MainCamera>& f) {
    f("NomalPos", &MainCamera::NomalPos)
     ("JPCPos", &MainCamera::JPCPos)
     ("SJPCPos", &MainCamera::SJPCPos)
     ("EXJPCPos", &MainCamera::EXJPCPos)
     ("JPPayPos", &MainCamera::JPPayPos)
     ("NomalRotation", &MainCamera::NomalRotation)
     ("JPCRotation", &MainCamera::JPCRotation)
     ("SJPCRotation", &MainCamera::SJPCRotation)
     ("EXJPCRotation", &MainCamera::EXJPCRotation)
     ("JPPayRotation", &MainCamera::JPPayRotation)
     ("speed", &MainCamera::speed)
     ("camera", &MainCamera::camera)
     ("baseWidth", &MainCamera::baseWidth)
     ("baseHeight", &MainCamera::baseHeight);
}

void MainCamera::Awake() { FitFieldOfView(); }

void MainCamera::Start() {
    ts = &transform();
    SetTargetPos(TargetPosState::nomal);
    camera = GetComponent<eng::Camera>();
}

float MainCamera::FittedFieldOfView(float fieldOfView, float width, float height, float baseW, float baseH) {
    const float r = (height / baseH) * (baseW / width);
    const float halfAngle = glm::radians(fieldOfView) * 0.5f;
    return glm::degrees(2.0f * std::atan(r * std::tan(halfAngle)));
}

void MainCamera::FitFieldOfView() {
    eng::Camera* target = camera ? camera : GetComponent<eng::Camera>();
    if (!target) return;
    // The screen a camera fits is the part it draws into: one already letterboxed to the
    // design's ratio has nothing left to fit, and widening it too would shrink the picture.
    const eng::Rect view = target->PixelRect(
        {static_cast<float>(eng::Screen::width()), static_cast<float>(eng::Screen::height())});
    target->fieldOfView = FittedFieldOfView(target->fieldOfView, view.width, view.height, baseWidth, baseHeight);
}

void MainCamera::SetTargetPos(TargetPosState p) {
    const auto index = static_cast<size_t>(p);
    if (index < kViewpoints.size()) {
        _targetPosState = p;
        _targetPos = this->*kViewpoints[index].position;
        _targetRotation = this->*kViewpoints[index].rotation;
    }
    s = state::go;
}

void MainCamera::MyUpdate() {
    if (s != state::go) return;
    if (!ts) ts = &transform();
    const float k = std::min(eng::Time::fixedDeltaTime() * speed, 1.0f);

    const eng::Vec3 p = ts->position();
    curPos = p + (_targetPos - p) * k;
    // Arrival is judged on the position alone; the rotation stops wherever it is.
    if (glm::distance(p, curPos) < kArrival) s = state::stop;
    ts->SetPosition(curPos);

    // Plain number interpolation of signed angles. Viewpoints are given in
    // (−180, 180]; a goal outside it is approached the long way round and, since
    // the angle reads as negative again past 180, never settled on.
    const eng::Vec3 angles = ts->localEulerAngles();
    x = Signed(angles.x);
    y = Signed(angles.y);
    z = Signed(angles.z);
    x += (_targetRotation.x - x) * k;
    y += (_targetRotation.y - y) * k;
    z += (_targetRotation.z - z) * k;
    curRot = {Unsigned(x), Unsigned(y), Unsigned(z)};
    ts->SetLocalEulerAngles(curRot);
}

}  // namespace game
