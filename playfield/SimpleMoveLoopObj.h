#pragma once
// Slides its object at a constant velocity and, after each run, puts it back to the
// beginning of the run. Time counts in sixtieths of a second.
#include "engine/Object.h"

namespace eng {
class RigidBody;
}

namespace game {

class SimpleMoveLoopObj : public eng::ComponentOf<SimpleMoveLoopObj> {
public:
    static constexpr const char* kTypeName = "SimpleMoveLoopObj";
    static void Describe(eng::Fields<SimpleMoveLoopObj>& f);

    float _loopTime = 0.0f;  // length of one run, sixtieths of a second
    float _time = 0.0f;      // into the current run, sixtieths of a second
    eng::Vec3 _posSpd{0.0f};    // local units per sixtieth of a second
    eng::Vec3 _posFirst{0.0f};  // local position when the component started
    eng::Vec3 _pos{0.0f};       // accumulated run position; starts at _posFirst
    eng::Transform* m_Tf = nullptr;
    eng::GameObject* m_ObjParent = nullptr;  // frame in which a body is moved; required
    eng::Transform* m_TfParent = nullptr;
    eng::RigidBody* m_Rb = nullptr;
    bool isStarted = false;
    bool isMoving = true;  // written by the lerp movers that carry the object

    void Start() override;
    void Update() override;
};

}  // namespace game
