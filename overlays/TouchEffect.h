#pragma once
// Plays a particle effect where the player touches the screen.
#include "engine/Object.h"

namespace eng {
class Camera;
class ParticleSystem;
}  // namespace eng

namespace game {

class TouchEffect : public eng::ComponentOf<TouchEffect> {
public:
    static constexpr const char* kTypeName = "TouchEffect";
    static void Describe(eng::Fields<TouchEffect>& f);

    eng::ParticleSystem* tapEffect = nullptr;
    eng::Camera* _camera = nullptr;

    void Update() override;
};

}  // namespace game
