/*
 * Adds up a constant angular speed each frame and applies it through the rigid body if there is
 * one, otherwise directly to the transform. Start must have captured the starting angles before
 * Update does anything.
 */
#include "playfield/SimpleRotateObj.h"

#include "core/Constants.h"
#include "engine/Engine.h"
#include "engine/physics/RigidBody.h"

namespace game {

void SimpleRotateObj::Describe(eng::Fields<SimpleRotateObj>& f) {
    f("_loopTime", &SimpleRotateObj::_loopTime)("_angleSpd", &SimpleRotateObj::_angleSpd);
}

void SimpleRotateObj::Start() {
    m_Tf = &transform();
    isStarted = true;
    _angleFirst = m_Tf->eulerAngles();
    _angle = _angleFirst;
    m_Rb = GetComponent<eng::RigidBody>();
}

void SimpleRotateObj::Update() {
    if (!isStarted || !isRotating) return;
    const float perSixtieth = eng::Time::deltaTime() * static_cast<float>(Constants::Value::FPS);
    _time += perSixtieth;
    if (_time > _loopTime) {
        _time = 0.0f;
        _angle = _angleFirst;
        m_Tf->SetLocalEulerAngles(2.0f * _angleFirst);
    }
    _angle += _angleSpd * perSixtieth;
    // The sum begins at twice the start angles, matching the reset: a start of 10 degrees resets
    // to 20.
    const eng::Vec3 euler = _angleFirst + _angle;
    if (m_Rb) m_Rb->MoveRotation(eng::QuatFromEuler(euler));
    else m_Tf->SetLocalEulerAngles(euler);
}

}  // namespace game
