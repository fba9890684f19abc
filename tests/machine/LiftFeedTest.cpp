// The lift's feed with a full queue: two layers of balls from the tube back along the
// check chute, kept full. The helix lifts the front balls under the ones riding on
// them; the upper balls must follow into the tube instead of being wedged in its
// opening and pressed into the feed's outer wall, which is how one went through it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>

#include <glm/geometric.hpp>

#include "HarnessedMachine.h"
#include "engine/Object.h"

namespace {

class LiftFeedTest : public machinetest::HarnessedMachine {
protected:
    void SetUp() override {
        HarnessedMachine::SetUp();
        if (HasFatalFailure()) return;
        chute = engine.scene().Find("CheckChute");
        const eng::GameObject* lift = engine.scene().Find("BallLiftAssembly");
        ASSERT_TRUE(chute && lift);
        const eng::Transform* floor = chute->transform().Find("Floor");
        const eng::Transform* wall = chute->transform().Find("WallR");
        ASSERT_TRUE(floor && wall);
        // The chute's own frame: x across, z along towards the lift, y up from the floor.
        end = floor->localScale().z / 2.0f;
        wallHeight = wall->localScale().y;
        halfWidth = std::abs(wall->localPosition().x) - wall->localScale().x / 2.0f;
        awayFromAxis = chute->transform().InverseTransformPoint(lift->transform().position()).x > 0.0f ? -1.0f : 1.0f;
    }

    eng::Vec3 InChute(const eng::GameObject& ball) const {
        return chute->transform().InverseTransformPoint(ball.transform().position());
    }
    // Over the queue's stretch and the apron into the tube.
    bool ByTheQueue(const eng::Vec3& p) const {
        return p.z > end - kQueueLength && p.z < end + 0.3f && std::abs(p.x) < 0.45f && p.y < 0.7f;
    }

    static constexpr float kRadius = 0.1f;
    static constexpr float kHalfWayIn = 0.05f;  // half a radius into the wall's face
    static constexpr float kQueueLength = 0.6f;
    const eng::GameObject* chute = nullptr;
    float end = 0.0f, halfWidth = 0.0f, wallHeight = 0.0f, awayFromAxis = 1.0f;
};

TEST_F(LiftFeedTest, AFullQueueRidesIntoTheLiftWithoutBeingPressedThroughTheOuterWall) {
    constexpr int kSeconds = 240;
    constexpr int kRefillEverySteps = 30;
    std::minstd_rand random(1);
    std::uniform_real_distribution<float> across(-0.015f, 0.015f);
    int placed = 0;
    float pressed = 0.0f, beyond = 0.0f;
    int pressedSteps = 0, longestPressed = 0;  // steps in a row with a ball pressed half-way in
    std::ostringstream where;
    for (int step = 0; step < kSeconds * 60; ++step) {
        // A ball into each free place of the queue: on the floor, or in the hollow
        // between two on the floor.
        if (step % kRefillEverySteps == 0) {
            for (int k = 0; k < 11; ++k) {
                const float y = k % 2 == 1 ? kRadius + 0.1732f + 0.004f : kRadius + 0.001f;
                const eng::Vec3 at = chute->transform().TransformPoint({across(random), y, end - kRadius - 0.1f * k});
                bool clear = true;
                for (const eng::GameObject* ball : mm->m_ListBallObj)
                    clear = clear && !(ball->activeSelf() && glm::length(ball->transform().position() - at) < 2 * kRadius);
                if (clear && mm->InstantBall(at.x, at.y, at.z, game::Ball::TYPE::Blue)) ++placed;
            }
        }
        engine.StepFrame();
        bool pressedNow = false;
        for (const eng::GameObject* ball : mm->m_ListBallObj) {
            if (!ball->activeSelf()) continue;
            const eng::Vec3 p = InChute(*ball);
            if (!ByTheQueue(p)) continue;
            const float outwards = awayFromAxis * p.x;
            // How far the ball is pressed into the outer wall's face.
            pressed = std::max(pressed, outwards - (halfWidth - kRadius));
            pressedNow = pressedNow || outwards - (halfWidth - kRadius) > kHalfWayIn;
            // Wholly past the face below the wall's top: over the wall or through it.
            if (p.y < wallHeight && outwards - (halfWidth + kRadius) > beyond) {
                beyond = outwards - (halfWidth + kRadius);
                const eng::Vec3 w = ball->transform().position();
                where << "at " << step / 60.0 << " s a ball left the feed at " << w.x << ", " << w.y << ", " << w.z << "\n";
            }
        }
        pressedSteps = pressedNow ? pressedSteps + 1 : 0;
        longestPressed = std::max(longestPressed, pressedSteps);
    }
    // The queue keeps moving: the upper balls are not wedged in the opening.
    EXPECT_GT(placed, 100) << "balls taken from the queue in " << kSeconds << " s";
    // A wall that is being forced holds a ball half-way in or more; in a squeezed pile the
    // solver lets one in that far for a few steps now and then (0.035 to 0.087 deep, at
    // most 15 steps, over the machine's recent scenes), and pushes it back out.
    EXPECT_LT(longestPressed, 30) << "steps in a row with a ball pressed more than " << kHalfWayIn << " into the wall";
    EXPECT_LT(pressed, kRadius) << "a ball's centre reached the wall's face";
    EXPECT_LE(beyond, 0.0f) << where.str();
    const demo::MachineStats& stats = harness->stats();
    std::ostringstream passes;
    for (const auto& p : stats.passedAt) passes << p.object << " at " << p.x << ", " << p.y << ", " << p.z << "\n";
    EXPECT_EQ(stats.passed, 0) << passes.str();
    EXPECT_EQ(stats.escaped, 0);
}

}  // namespace
