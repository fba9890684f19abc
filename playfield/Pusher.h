#pragma once
// The pusher table: slides back and forth along the depth axis and pushes the balls
// lying on the playfield towards the get areas. Its phase comes from the game clock,
// so every pusher moves in step and a held pusher resumes where the clock says.
#include "engine/Object.h"

namespace eng {
class RigidBody;
}

namespace game {

class Pusher : public eng::ComponentOf<Pusher> {
public:
    static constexpr const char* kTypeName = "Pusher";
    static void Describe(eng::Fields<Pusher>& f);

    float m_nSpd = 0.2f;  // half the stroke, units
    eng::Vec3 _posFirst{0.0f};  // world position when the component started
    eng::Vec3 _pos{0.0f};       // position computed in the current frame
    eng::GameObject* m_ObjParent = nullptr;  // optional frame of reference
    eng::Transform* m_TfParent = nullptr;
    bool m_nIsMoving = true;  // written by the lerp movers that carry the pusher

    void Start() override;
    void Update() override;

private:
    eng::RigidBody* m_Rb = nullptr;
};

}  // namespace game
