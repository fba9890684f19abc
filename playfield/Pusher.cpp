#include "playfield/Pusher.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/physics/RigidBody.h"

namespace game {

void Pusher::Describe(eng::Fields<Pusher>& f) {
    f("m_nSpd", &Pusher::m_nSpd)("m_ObjParent", &Pusher::m_ObjParent);
}

void Pusher::Start() {
    _posFirst = transform().position();
    if (m_ObjParent) m_TfParent = &m_ObjParent->transform();
    m_Rb = GetComponent<eng::RigidBody>();
    m_nIsMoving = true;
}

void Pusher::Update() {
    if (!m_nIsMoving) return;
    const double t = eng::Engine::Current().time();
    const float stroke = m_nSpd * static_cast<float>(std::sin(t) + 1.0);
    _pos = {_posFirst.x, _posFirst.y, _posFirst.z + stroke};
    // The parent's frame maps the start position plus the computed position, so a
    // pusher under a parent runs around twice its start position.
    const eng::Vec3 target = m_TfParent ? m_TfParent->TransformPoint(_posFirst + _pos) : _pos;
    if (m_Rb) m_Rb->MovePosition(target);
    else transform().SetPosition(target);
}

}  // namespace game
