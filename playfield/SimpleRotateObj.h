#pragma once
// Turns its object at a constant speed and, after each run, puts it back to the
// beginning of the run. Time counts in sixtieths of a second.
#include "engine/Object.h"

namespace eng {
class RigidBody;
}

namespace game {

class SimpleRotateObj : public eng::ComponentOf<SimpleRotateObj> {
public:
    static constexpr const char* kTypeName = "SimpleRotateObj";
    static void Describe(eng::Fields<SimpleRotateObj>& f);

    float _loopTime = 0.0f;  // length of one run, sixtieths of a second
    float _time = 0.0f;      // into the current run, sixtieths of a second
    eng::Vec3 _angleSpd{0.0f};    // degrees per sixtieth of a second about x, y, z
    eng::Vec3 _angleFirst{0.0f};  // world Euler angles when the component started
    eng::Vec3 _angle{0.0f};       // accumulated angles; start at _angleFirst
    eng::Transform* m_Tf = nullptr;
    eng::RigidBody* m_Rb = nullptr;
    bool isStarted = false;
    bool isRotating = true;

    void Start() override;
    void Update() override;
};

}  // namespace game
