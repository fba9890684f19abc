/*
 * Runs one scene twice in fresh worlds, with some balls moved half way, and requires the same
 * poses and event log.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tests/physics/PhysicsScene.h"

namespace {

using physics_test::PhysicsScene;
using physics_test::PhysicsTestContext;

struct Outcome {
    std::vector<float> poses;
    std::vector<std::string> log;
};

Outcome Simulate(int steps) {
    PhysicsTestContext t;
    PhysicsScene scene;
    scene.Build(t, 180);
    t.Step(steps);
    // Deactivate, move and reactivate a few balls half way, as the pool does.
    for (size_t i = 0; i < scene.balls.size(); i += 17) {
        // Positions differ by index, so the moved balls are not stacked on one spot.
        scene.balls[i]->SetActive(false);
        scene.balls[i]->transform().SetPosition({0.0f, 0.8f, 0.0f + 0.01f * static_cast<float>(i)});
        scene.balls[i]->SetActive(true);
    }
    t.Step(steps);
    return {scene.Poses(), t.log};
}

TEST(DeterminismTest, TheSameSceneRunTwiceGivesBitIdenticalPoses) {
    const Outcome first = Simulate(150);
    const Outcome second = Simulate(150);
    // The memcmp length comes from the first run, so the sizes must match before it reads the
    // second.
    ASSERT_EQ(first.poses.size(), second.poses.size());
    EXPECT_EQ(0, std::memcmp(first.poses.data(), second.poses.data(), first.poses.size() * sizeof(float)));
    EXPECT_EQ(first.log, second.log);
    EXPECT_FALSE(first.log.empty()) << "balls reached the zone, so events took part";
}

}  // namespace
