/*
 * Builds the benchmark field from engine components inside an engine of its own. During a frame's
 * fixed step KinematicScript moves the pusher and the disc by the field's time functions, and
 * ZoneCounter adds trigger entries to zoneEntries_. The ball counts walk the object pointers
 * gathered by the constructor. The components hold plain pointers to the field and to that
 * counter, so the field must outlive this object.
 */
#include "bench/EngineBenchWorld.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace bench {
namespace {

// Moves its kinematic body along the field's script at every fixed step.
class KinematicScript : public eng::ComponentOf<KinematicScript> {
public:
    static constexpr const char* kTypeName = "KinematicScript";
    static void Describe(eng::Fields<KinematicScript>&) {}
    const BenchField* field = nullptr;
    bool disc = false;
    // Time is the step count times the step length, so no rounding error builds up from adding:
    // step 150 at 0.02 s is 3 s. The field pointer must be set before the first step, and the
    // object needs a RigidBody beside the script.
    void FixedUpdate() override {
        const auto& engine = eng::Engine::Current();
        const float seconds = static_cast<float>(engine.fixedStepCount()) * engine.fixedDeltaTime();
        auto* body = GetComponent<eng::RigidBody>();
        if (disc) body->MoveRotation(field->DiscRotation(seconds));
        else body->MovePosition(field->PusherPosition(seconds));
    }
};

// Counts entries into the zone, as the game's zones are listened to.
class ZoneCounter : public eng::ComponentOf<ZoneCounter> {
public:
    static constexpr const char* kTypeName = "ZoneCounter";
    static void Describe(eng::Fields<ZoneCounter>&) {}
    int* entries = nullptr;
    // Counts calls, not distinct balls, so a ball that comes back in is counted again. The pointer
    // must be set before the first step.
    void OnTriggerEnter(eng::Collider&) override { ++*entries; }
};

// Takes full extents as they are, where the bare world halves them for Bullet. The object gets a
// collider but no RigidBody; the pusher has one added afterwards.
eng::GameObject& BoxObject(eng::Scene& scene, const char* name, const BenchBox& box, bool trigger = false) {
    eng::GameObject& object = scene.CreateObject(name);
    object.transform().SetPosition(box.center);
    auto& collider = object.AddComponent<eng::BoxCollider>();
    collider.size = box.size;
    collider.isTrigger = trigger;
    return object;
}

}  // namespace

EngineBenchWorld::EngineBenchWorld(const BenchField& field) : field_(field) {
    eng::Scene& scene = engine_.scene();
    for (const BenchBox& b : field.statics) BoxObject(scene, "Wall", b);
    BoxObject(scene, "Zone", field.zone, true).AddComponent<ZoneCounter>().entries = &zoneEntries_;

    eng::GameObject& pusher = BoxObject(scene, "Pusher", field.pusher);
    pusher.AddComponent<eng::RigidBody>().isKinematic = true;
    pusher.AddComponent<KinematicScript>().field = &field_;

    eng::GameObject& disc = scene.CreateObject("Disc");
    disc.transform().SetPosition(field.discCenter);
    // The one RigidBody sits on the parent and the colliders on the child sectors, the counterpart
    // of the bare world's compound shape.
    disc.AddComponent<eng::RigidBody>().isKinematic = true;
    auto& script = disc.AddComponent<KinematicScript>();
    script.field = &field_;
    script.disc = true;
    const int sectors = static_cast<int>(field.discSectors.size());
    for (int i = 0; i < sectors; ++i) {
        eng::GameObject& sector = scene.CreateObject("Sector", &disc);
        const eng::Quat yaw = glm::angleAxis(BenchField::SectorYaw(i, sectors), eng::Vec3(0, 1, 0));
        // Position and rotation are local to the disc, so DiscRotation turns the whole ring.
        sector.transform().SetLocalPosition(yaw * field.discSectors[i].center);
        sector.transform().SetLocalRotation(yaw);
        sector.AddComponent<eng::BoxCollider>().size = field.discSectors[i].size;
    }

    for (const eng::Vec3& p : field.balls) {
        eng::GameObject& ball = scene.CreateObject("Ball");
        ball.transform().SetPosition(p);
        // Only the drag is set here; the other body values stay at the component's defaults.
        ball.AddComponent<eng::RigidBody>().angularDrag = BenchField::kAngularDrag;
        ball.AddComponent<eng::SphereCollider>().radius = BenchField::kBallRadius;
        balls_.push_back(&ball);
    }
}

// Relies on the constructor having given each ball a RigidBody, since the result is used
// unchecked.
int EngineBenchWorld::awakeBalls() const {
    return static_cast<int>(std::count_if(balls_.begin(), balls_.end(), [](const eng::GameObject* b) {
        return !b->GetComponent<eng::RigidBody>()->IsSleeping();
    }));
}

}  // namespace bench

namespace bench {

// Uses the same height limit as the bare world, so the two counts can be compared.
int EngineBenchWorld::lostBalls() const {
    return static_cast<int>(std::count_if(balls_.begin(), balls_.end(), [](const eng::GameObject* b) {
        return b->transform().position().y < BenchField::kLostBelow;
    }));
}

}  // namespace bench
