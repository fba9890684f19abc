#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/physics/PhysicsTestContext.h"

// Balls against boxes take Bullet's closed-form sphere–box pair. These cases are the
// ones a field asks of it: a deep pile on a box floor inside thin box walls, on the
// flat and tilted, and fast balls against walls thinner than a ball.
namespace {

using eng::GameObject;
using eng::Quat;
using eng::Vec3;
using physics_test::PhysicsTestContext;

constexpr float kRadius = 0.1f;

struct BinCase {
    const char* name;
    float wallThickness;  // units
    float tiltDegrees;    // the whole bin about z
    float turnDegrees;    // the whole bin about y
};

// A 0.8 × 0.8 bin: floor top at local y = 0, walls 1 unit high, all boxes, all in one
// frame so that tilted and turned bins are rotated boxes.
struct Bin {
    Quat rotation;
    Vec3 Local(const Vec3& world) const { return glm::inverse(rotation) * world; }
};

Bin BuildBin(PhysicsTestContext& t, const BinCase& c) {
    const Quat rotation = glm::angleAxis(glm::radians(c.turnDegrees), Vec3(0, 1, 0)) *
                          glm::angleAxis(glm::radians(c.tiltDegrees), Vec3(0, 0, 1));
    const float w = c.wallThickness, half = 0.4f + 0.5f * w;
    auto box = [&](const char* name, const Vec3& centre, const Vec3& size) {
        t.Box(name, rotation * centre, size, rotation);
    };
    box("Floor", {0, -0.1f, 0}, {1.0f, 0.2f, 1.0f});
    box("Left", {-half, 0.5f, 0}, {w, 1.0f, 0.8f + 2 * w});
    box("Right", {half, 0.5f, 0}, {w, 1.0f, 0.8f + 2 * w});
    box("Back", {0, 0.5f, -half}, {0.8f, 1.0f, w});
    box("Front", {0, 0.5f, half}, {0.8f, 1.0f, w});
    return {rotation};
}

class BallPileTest : public ::testing::TestWithParam<BinCase> {};

TEST_P(BallPileTest, APileOfBallsSettlesInsideThinWallsOnABoxFloor) {
    const BinCase& c = GetParam();
    PhysicsTestContext t;
    const Bin bin = BuildBin(t, c);
    std::vector<GameObject*> balls;
    for (int i = 0; i < 64; ++i) {  // four layers of sixteen, dropped loosely
        const float x = -0.3f + 0.2f * static_cast<float>(i % 4) + 0.005f * static_cast<float>(i / 16);
        const float z = -0.3f + 0.2f * static_cast<float>((i / 4) % 4);
        const float y = 0.15f + 0.25f * static_cast<float>(i / 16);
        balls.push_back(&t.Ball("Ball", bin.rotation * Vec3(x, y, z), kRadius));
    }
    // Over every step, landings included: a fifth of a radius is the most a ball may sink.
    float lowest = 1.0f, widest = 0.0f;
    for (int i = 0; i < 8 * 60; ++i) {
        t.Step();
        for (GameObject* ball : balls) {
            const Vec3 p = bin.Local(ball->transform().position());
            lowest = std::min(lowest, p.y);
            widest = std::max({widest, std::fabs(p.x), std::fabs(p.z)});
        }
    }
    EXPECT_GT(lowest, 0.8f * kRadius) << "a ball sank into the floor";
    EXPECT_LT(widest, 0.4f - 0.8f * kRadius) << "a ball went into or through a wall";

    float highest = 0.0f, speeds = 0.0f;
    for (GameObject* ball : balls) {
        const Vec3 p = bin.Local(ball->transform().position());
        EXPECT_GT(p.y, 0.9f * kRadius) << "at rest, a ball still sinks into the floor";
        highest = std::max(highest, p.y);
        speeds += glm::length(PhysicsTestContext::Body(*ball).velocity());
    }
    EXPECT_GT(highest, 3.5f * kRadius) << "the balls stand in layers: a pile, not a carpet";
    EXPECT_LT(speeds / static_cast<float>(balls.size()), 0.05f) << "the pile comes to rest";
}

INSTANTIATE_TEST_SUITE_P(Bins, BallPileTest,
                         ::testing::Values(BinCase{"ThinWalls", 0.02f, 0.0f, 0.0f},
                                           BinCase{"ThickWalls", 0.2f, 0.0f, 0.0f},
                                           BinCase{"TiltedTowardsAWall", 0.02f, 12.0f, 0.0f},
                                           BinCase{"TiltedAndTurned", 0.02f, 12.0f, 35.0f}),
                         [](const auto& p) { return std::string(p.param.name); });

struct ShotCase {
    const char* name;
    float speed;          // units/s, straight at the wall
    float wallThickness;  // units
    bool continuous;
};

class ThinWallTest : public ::testing::TestWithParam<ShotCase> {};

TEST_P(ThinWallTest, AShotBallStaysOnItsSideOfTheWall) {
    const ShotCase& c = GetParam();
    const float face = 0.5f - 0.5f * c.wallThickness;  // the wall's near face
    // Eight starts spread over one step's travel: every phase of the last step before
    // the wall, the deepest overlap included.
    for (int phase = 0; phase < 8; ++phase) {
        PhysicsTestContext t;
        t.Box("Floor", {0, -0.1f, 0}, {4, 0.2f, 1});
        t.Box("Wall", {0.5f, 0.3f, 0}, {c.wallThickness, 0.6f, 1});
        const float start = -0.5f - c.speed * PhysicsTestContext::kStep * static_cast<float>(phase) / 8.0f;
        GameObject& ball = t.Ball("Ball", {start, kRadius, 0}, kRadius);
        eng::RigidBody& body = PhysicsTestContext::Body(ball);
        body.continuous = c.continuous;
        body.SetVelocity({c.speed, 0, 0});

        float nearest = 1.0f;  // the ball's centre's closest approach to the near face
        for (int i = 0; i < 120; ++i) {
            t.Step();
            nearest = std::min(nearest, face - ball.transform().position().x);
        }
        EXPECT_GT(nearest, 0.0f) << "phase " << phase << ": its centre went into or through the wall";
        EXPECT_LT(nearest, kRadius + 0.02f) << "phase " << phase << ": it never reached the wall";
        EXPECT_LT(ball.transform().position().x, face) << "phase " << phase << ": it ends up behind the wall";
    }
}

INSTANTIATE_TEST_SUITE_P(Shots, ThinWallTest,
                         ::testing::Values(ShotCase{"Rolling", 1.0f, 0.02f, false},
                                           ShotCase{"ShotWithoutContinuous", 4.0f, 0.02f, false},
                                           ShotCase{"FastThroughContinuous", 12.0f, 0.02f, true},
                                           ShotCase{"FastAgainstAPlank", 12.0f, 0.1f, true}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
