#pragma once
// A gate that turns steadily about its own vertical axis. The step is per frame, so
// the turning speed follows the frame rate.
#include "engine/Object.h"

namespace game {

class LiftGate : public eng::ComponentOf<LiftGate> {
public:
    static constexpr const char* kTypeName = "LiftGate";
    static void Describe(eng::Fields<LiftGate>& f);

    eng::Transform* m_Tf = nullptr;
    float m_nSpd = 2.0f;  // degrees per frame

    void Start() override;
    void Update() override;
};

}  // namespace game
