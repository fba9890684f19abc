#include "playfield/SimpleMoveLoopObj.h"

#include <string>

#include "core/Constants.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/physics/RigidBody.h"

namespace game {

void SimpleMoveLoopObj::Describe(eng::Fields<SimpleMoveLoopObj>& f) {
    f("_loopTime", &SimpleMoveLoopObj::_loopTime)
     ("_posSpd", &SimpleMoveLoopObj::_posSpd)
     ("m_ObjParent", &SimpleMoveLoopObj::m_ObjParent);
}

void SimpleMoveLoopObj::Start() {
    m_Tf = &transform();
    _posFirst = m_Tf->localPosition();
    if (!m_ObjParent) {
        // Without its frame the body would be driven to a meaningless place.
        eng::Log::Error("SimpleMoveLoopObj " + gameObject().name() + ": m_ObjParent is not set; it stays still");
        return;
    }
    isStarted = true;
    m_TfParent = &m_ObjParent->transform();
    _pos = _posFirst;
    m_Rb = GetComponent<eng::RigidBody>();
}

void SimpleMoveLoopObj::Update() {
    if (!isStarted || !isMoving) return;
    const float perSixtieth = eng::Time::deltaTime() * static_cast<float>(Constants::Value::FPS);
    _time += perSixtieth;
    if (_time > _loopTime) {
        // The run starts from twice the start position; a jump, body or not.
        _pos = _posFirst;
        _time = 0.0f;
        m_Tf->SetLocalPosition(2.0f * _posFirst);
    }
    _pos += _posSpd * perSixtieth;
    const eng::Vec3 local = _posFirst + _pos;
    if (m_Rb) m_Rb->MovePosition(m_TfParent->TransformPoint(local));
    else m_Tf->SetLocalPosition(local);
}

}  // namespace game
