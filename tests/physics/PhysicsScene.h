/*
 * Builds a crowded, moving scene and reads back the state of its balls as plain numbers. Call
 * Build once on a fresh scene, step the context, then call Poses. The movers work out their
 * targets from the engine's fixed step count, so their motion depends on the tick alone. Their
 * actions capture this object and the context by address, so both must stay in place while the
 * context steps.
 */
#pragma once
// A small playfield for whole-world tests: a walled floor, a kinematic pusher sliding
// back and forth, a turning disc, a zone across the front and a grid of balls.
#include <cmath>
#include <vector>

#include "tests/physics/PhysicsTestContext.h"

namespace physics_test {

struct PhysicsScene {
    std::vector<eng::GameObject*> balls;
    eng::GameObject* pusher = nullptr;
    eng::GameObject* disc = nullptr;

    void Build(PhysicsTestContext& t, int ballCount) {
        t.Box("Floor", {0, -0.1f, 0}, {2, 0.2f, 3});
        // The walls' inner faces lie at x = ±1 and z = ±1.5, flush with the floor's edges.
        t.Box("Left", {-1.05f, 0.5f, 0}, {0.1f, 1, 3});
        t.Box("Right", {1.05f, 0.5f, 0}, {0.1f, 1, 3});
        t.Box("Back", {0, 0.5f, -1.55f}, {2, 1, 0.1f});
        t.Box("Front", {0, 0.5f, 1.55f}, {2, 1, 0.1f});
        eng::GameObject& zone = t.Box("Zone", {0, 0.3f, 1.2f}, {2, 0.6f, 0.4f}, eng::kQuatIdentity, true);
        t.Listen(zone);

        pusher = &t.KinematicBox("Pusher", {0, 0.1f, -1.2f}, {1.9f, 0.2f, 0.5f});
        t.EveryStep(*pusher, [this, &t] {
            const float s = static_cast<float>(t.engine.fixedStepCount()) * PhysicsTestContext::kStep;
            // The sine term runs from 0 to 2, so z swings between -1.2 and -0.6. At the back the
            // pusher's rear face is at -1.45, just clear of the wall.
            PhysicsTestContext::Body(*pusher).MovePosition({0, 0.1f, -1.2f + 0.3f * (std::sin(s) + 1.0f)});
        });

        disc = &t.scene().CreateObject("Disc");
        disc->transform().SetPosition({0.4f, 0.05f, 0.4f});
        auto& shape = disc->AddComponent<eng::CylinderCollider>();
        shape.radius = 0.45f;
        shape.height = 0.1f;
        disc->AddComponent<eng::RigidBody>().isKinematic = true;
        t.EveryStep(*disc, [this, &t] {
            const float s = static_cast<float>(t.engine.fixedStepCount()) * PhysicsTestContext::kStep;
            // One radian per second about the vertical axis.
            PhysicsTestContext::Body(*disc).MoveRotation(glm::angleAxis(s, eng::Vec3(0, 1, 0)));
        });

        for (int i = 0; i < ballCount; ++i) {
            // Ten columns by six rows fill a layer of 60. Ball 75 gets layer 1, row 1, column 5
            // and so starts at (0.11, 0.51, -0.29). The 0.01 shift per layer keeps balls from
            // standing exactly above one another.
            const int layer = i / 60, row = (i / 10) % 6, column = i % 10;
            const eng::Vec3 p{-0.9f + 0.2f * static_cast<float>(column) + 0.01f * static_cast<float>(layer),
                              0.3f + 0.21f * static_cast<float>(layer), -0.5f + 0.21f * static_cast<float>(row)};
            balls.push_back(&t.Ball("Ball", p));
        }
    }

    // Every ball's position and rotation, in order.
    std::vector<float> Poses() const {
        // Seven floats per ball, with w leading the rotation: ball k starts at index 7k.
        std::vector<float> out;
        for (const eng::GameObject* b : balls) {
            const eng::Vec3 p = b->transform().position();
            const eng::Quat q = b->transform().rotation();
            out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
        }
        return out;
    }
};

}  // namespace physics_test
