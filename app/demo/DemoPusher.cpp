#include "app/demo/DemoPusher.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/physics/RigidBody.h"

namespace demo {

void DemoPusher::Describe(eng::Fields<DemoPusher>& f) { f("halfStroke", &DemoPusher::halfStroke)("rate", &DemoPusher::rate); }

void DemoPusher::Start() {
    start_ = transform().position();
    body_ = GetComponent<eng::RigidBody>();
}

void DemoPusher::FixedUpdate() {
    const double t = eng::Engine::Current().time();
    const eng::Vec3 target = start_ + eng::Vec3(0.0f, 0.0f, halfStroke * static_cast<float>(std::sin(rate * t) + 1.0));
    // A kinematic move, so that the balls in the way are pushed, not passed through.
    if (body_) body_->MovePosition(target);
    else transform().SetPosition(target);
}

}  // namespace demo
