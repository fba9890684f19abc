/*
 * Multiplies a fixed step onto the right of the local rotation, so even a tilted gate turns about
 * its own axis.
 */
#include "playfield/LiftGate.h"

namespace game {

void LiftGate::Describe(eng::Fields<LiftGate>& f) { f("m_nSpd", &LiftGate::m_nSpd); }

void LiftGate::Start() { m_Tf = &transform(); }

void LiftGate::Update() {
    const eng::Quat step = glm::angleAxis(glm::radians(m_nSpd), eng::kUp);
    m_Tf->SetLocalRotation(m_Tf->localRotation() * step);
}

}  // namespace game
