/*
 * While the input reports the pointer down, moves a single particle effect to the world point
 * under it and plays it. Update does nothing without the effect or the camera.
 */
#include "overlays/TouchEffect.h"

#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/components/Camera.h"
#include "engine/components/ParticleSystem.h"

namespace game {

void TouchEffect::Describe(eng::Fields<TouchEffect>& f) {
    f("tapEffect", &TouchEffect::tapEffect)
     ("_camera", &TouchEffect::_camera);
}

void TouchEffect::Update() {
    if (!eng::Input::PointerDown() || !tapEffect || !_camera) return;
    const eng::Vec2 pointer = eng::Input::PointerPosition();
    eng::Log::Info("TouchEffect " + std::to_string(pointer.x) + ", " + std::to_string(pointer.y));
    // The forward vector's z puts the point one unit in front of the camera.
    const eng::Vec3 screenPoint = eng::Vec3(pointer, 0.0f) + _camera->transform().forward();
    // The effect is moved before it plays, so that its particles start at the new point and not at
    // the previous touch.
    tapEffect->transform().SetPosition(_camera->ScreenToWorldPoint(screenPoint));
    tapEffect->Play();
}

}  // namespace game
