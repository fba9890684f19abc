#pragma once
// A small engine for physics tests: builds bodies, colliders and zones, steps a given
// number of fixed ticks and keeps a log of trigger callbacks.
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace physics_test {

// Appends "<own object> enter|exit <other object>" to a log; may react to an entry.
class TriggerLog : public eng::ComponentOf<TriggerLog> {
public:
    static constexpr const char* kTypeName = "TriggerLog";
    static void Describe(eng::Fields<TriggerLog>&) {}

    std::vector<std::string>* log = nullptr;
    std::function<void(eng::Collider& other)> onEnter;

    void OnTriggerEnter(eng::Collider& other) override {
        Write("enter", other);
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(eng::Collider& other) override { Write("exit", other); }

private:
    void Write(const char* what, const eng::Collider& other) {
        if (log) log->push_back(gameObject().name() + " " + what + " " + other.gameObject().name());
    }
};

// Runs an action in every fixed step, before the physics step (a mover, a pusher).
class FixedStepAction : public eng::ComponentOf<FixedStepAction> {
public:
    static constexpr const char* kTypeName = "FixedStepAction";
    static void Describe(eng::Fields<FixedStepAction>&) {}
    std::function<void()> action;
    void FixedUpdate() override {
        if (action) action();
    }
};

inline std::shared_ptr<eng::PhysicMaterial> Surface(float friction, eng::CombineMode frictionCombine,
                                                    float bounciness = 0.0f,
                                                    eng::CombineMode bounceCombine = eng::CombineMode::Average) {
    auto m = std::make_shared<eng::PhysicMaterial>();
    m->dynamicFriction = m->staticFriction = friction;
    m->frictionCombine = frictionCombine;
    m->bounciness = bounciness;
    m->bounceCombine = bounceCombine;
    return m;
}

class PhysicsTestContext {
public:
    static constexpr float kStep = 1.0f / 60.0f;

    eng::Engine engine;
    std::vector<std::string> log;

    eng::Scene& scene() { return engine.scene(); }
    eng::PhysicsWorld& physics() { return engine.physics(); }

    void Step(int ticks = 1) {
        for (int i = 0; i < ticks; ++i) engine.StepFrame();
    }
    // Steps until `done` holds or `maxTicks` ran; returns whether it held.
    bool StepUntil(const std::function<bool()>& done, int maxTicks) {
        for (int i = 0; i < maxTicks; ++i) {
            if (done()) return true;
            engine.StepFrame();
        }
        return done();
    }

    eng::GameObject& Ball(const std::string& name, const eng::Vec3& position, float radius = 0.1f, float mass = 1.0f) {
        eng::GameObject& ball = scene().CreateObject(name);
        ball.transform().SetPosition(position);
        ball.AddComponent<eng::RigidBody>().mass = mass;
        ball.AddComponent<eng::SphereCollider>().radius = radius;
        return ball;
    }

    // A box without a body: static, or a zone when `trigger`.
    eng::GameObject& Box(const std::string& name, const eng::Vec3& position, const eng::Vec3& size,
                         const eng::Quat& rotation = eng::kQuatIdentity, bool trigger = false) {
        eng::GameObject& box = scene().CreateObject(name);
        box.transform().SetPositionAndRotation(position, rotation);
        AddBox(box, size, eng::kVec3Zero, trigger);
        return box;
    }

    eng::GameObject& KinematicBox(const std::string& name, const eng::Vec3& position, const eng::Vec3& size) {
        eng::GameObject& box = Box(name, position, size);
        box.AddComponent<eng::RigidBody>().isKinematic = true;
        return box;
    }

    static eng::BoxCollider& AddBox(eng::GameObject& object, const eng::Vec3& size, const eng::Vec3& center,
                                    bool trigger = false) {
        // Fields set right after AddComponent count: the world applies changes before it steps.
        auto& box = object.AddComponent<eng::BoxCollider>();
        box.size = size;
        box.center = center;
        box.isTrigger = trigger;
        return box;
    }

    TriggerLog& Listen(eng::GameObject& object) {
        auto& listener = object.AddComponent<TriggerLog>();
        listener.log = &log;
        return listener;
    }

    FixedStepAction& EveryStep(eng::GameObject& object, std::function<void()> action) {
        auto& a = object.AddComponent<FixedStepAction>();
        a.action = std::move(action);
        return a;
    }

    static eng::RigidBody& Body(eng::GameObject& object) { return *object.GetComponent<eng::RigidBody>(); }
};

}  // namespace physics_test
