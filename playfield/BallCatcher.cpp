/*
 * Sways the body along world x between 0.8 units either side of its starting position. Each
 * position is computed afresh from the clock, so errors do not add up.
 */
#include "playfield/BallCatcher.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/physics/RigidBody.h"

namespace game {

void BallCatcher::Start() {
    initPosition = transform().position();
    m_Rb = GetComponent<eng::RigidBody>();
}

void BallCatcher::Update() {
    const double t = eng::Engine::Current().time();
    const float sway = DEF_MOVE_RATE * static_cast<float>(std::sin(DEF_SPD_RATE * t));
    newPosition = {initPosition.x + sway, initPosition.y, initPosition.z};
    if (m_Rb) m_Rb->MovePosition(newPosition);
    else transform().SetPosition(newPosition);
}

}  // namespace game
