#pragma once
// Shared set-up of the playfield tests: an engine, a controller that never starts
// (so the tests decide every field it holds) and ball objects it can hand out.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/MainManager.h"
#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "playfield/Ball.h"
#include "playfield/BallSource.h"
#include "playfield/Kuruun.h"

namespace playfield_test {

struct ReportedEvent {
    game::Ball::EVENT event;
    std::string zoneTag;
    game::Ball::STATE stateAtReport;
    eng::Vec3 velocityAtReport;
    bool stoppedAtReport;
};

class PlayfieldTest : public ::testing::Test {
protected:
    explicit PlayfieldTest(const eng::EngineSettings& settings = {})
        : engineHolder(std::make_unique<eng::Engine>(settings)), engine(*engineHolder) {
        eng::GameObject& holder = engine.scene().CreateObject("MainManager");
        holder.SetActive(false);  // its start-up never runs: the tests own its fields
        mm = &holder.AddComponent<game::MainManager>();
        mm->SetBallEventObserver(&PlayfieldTest::Record, this);
        for (int i = 0; i < game::Ball::kTypeCount; ++i) {
            auto material = std::make_shared<eng::Material>();
            material->name = "ball" + std::to_string(i);
            mm->m_BallMaterials.push_back(material);
        }
        game::Ball::mm = mm;
        game::BallSource::mm = mm;
        game::Kuruun::mm = mm;
    }
    ~PlayfieldTest() override {
        game::Ball::mm = nullptr;
        game::BallSource::mm = nullptr;
        game::Kuruun::mm = nullptr;
    }

    eng::Scene& scene() { return engine.scene(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.StepFrame();
    }

    // An object configured before it joins the physics world, so that its colliders
    // and bodies are created with their final settings.
    template <class Configure>
    eng::GameObject& Build(const std::string& name, Configure configure, eng::GameObject* parent = nullptr) {
        eng::GameObject& o = scene().CreateObject(name, parent);
        o.SetActive(false);
        configure(o);
        o.SetActive(true);
        return o;
    }

    // An active ball: a unit-mass sphere without the engine's gravity, so that only
    // what the test does moves it.
    eng::GameObject& MakeBall(const std::string& name = "Ball", float mass = 1.0f, const eng::Vec3& at = {0, 0, 0},
                              bool gravity = false) {
        return Build(name, [&](eng::GameObject& o) {
            o.transform().SetPosition(at);
            eng::RigidBody& body = o.AddComponent<eng::RigidBody>();
            body.mass = mass;
            body.useGravity = gravity;
            o.AddComponent<eng::SphereCollider>().radius = 0.05f;
            o.AddComponent<game::Ball>();
        });
    }

    // Free ball objects for InstantBall, in pool order.
    void AddPooledBalls(int n, bool withBody = false) {
        for (int i = 0; i < n; ++i) {
            eng::GameObject& o = withBody ? MakeBall("Pooled" + std::to_string(i))
                                          : scene().CreateObject("Pooled" + std::to_string(i));
            if (!withBody) o.AddComponent<game::Ball>();
            o.SetActive(false);
            mm->m_ListBallObj.push_back(&o);
            mm->m_ListBall.push_back(o.GetComponent<game::Ball>());
        }
    }
    int ActivePooledBalls() const {
        int n = 0;
        for (const eng::GameObject* o : mm->m_ListBallObj) n += o->activeSelf() ? 1 : 0;
        return n;
    }

    std::unique_ptr<eng::Engine> engineHolder;
    eng::Engine& engine;
    game::MainManager* mm = nullptr;
    std::vector<ReportedEvent> reported;

private:
    static void Record(void* self, const game::Ball& ball, game::Ball::EVENT e, const eng::GameObject* zone) {
        const eng::Vec3 v = ball.m_Rb ? ball.m_Rb->velocity() : eng::Vec3{0.0f};
        static_cast<PlayfieldTest*>(self)->reported.push_back(
            {e, zone ? zone->tag() : std::string{}, ball.m_nState, v, ball.isStopped});
    }
};

}  // namespace playfield_test
