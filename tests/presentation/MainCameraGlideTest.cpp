#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/Engine.h"
#include "engine/components/Camera.h"
#include "presentation/MainCamera.h"

namespace {

using game::MainCamera;
using TP = MainCamera::TargetPosState;

class MainCameraGlideTest : public ::testing::Test {
protected:
    eng::Engine engine;
    MainCamera* cam = nullptr;

    MainCameraGlideTest() {
        eng::GameObject& o = engine.scene().CreateObject("Main Camera");
        o.AddComponent<eng::Camera>();
        cam = &o.AddComponent<MainCamera>();
        cam->NomalPos = {0.0f, 5.0f, -8.0f};
        cam->NomalRotation = {40.0f, 0.0f, 0.0f};
        cam->JPCPos = {2.0f, 3.0f, -4.0f};
        cam->JPCRotation = {-10.0f, 0.0f, 0.0f};
        cam->SJPCPos = cam->JPCPos;  // same place, other angles
        cam->SJPCRotation = {0.0f, 90.0f, 0.0f};
        cam->EXJPCPos = {-3.0f, 4.0f, 1.0f};
        cam->EXJPCRotation = {0.0f, 200.0f, 0.0f};  // outside (−180, 180]
        cam->JPPayPos = {0.0f, 8.0f, 0.0f};
        cam->JPPayRotation = {60.0f, 0.0f, 0.0f};
        engine.StepFrame();  // Start: heads for the normal viewpoint
    }
    eng::Vec3 pos() const { return cam->transform().position(); }
    eng::Vec3 euler() const { return cam->transform().localEulerAngles(); }
    void PlaceAt(const eng::Vec3& p, const eng::Vec3& euler) {
        cam->transform().SetPosition(p);
        cam->transform().SetLocalEulerAngles(euler);
    }
    int StepsUntilStopped(int limit = 100000) {
        for (int i = 1; i <= limit; ++i) {
            cam->MyUpdate();
            if (cam->s == MainCamera::state::stop) return i;
        }
        return -1;
    }
};

TEST_F(MainCameraGlideTest, StartsGlidingFromTheScenePoseToTheNormalViewpoint) {
    EXPECT_EQ(cam->s, MainCamera::state::go);
    EXPECT_EQ(cam->_targetPosState, TP::nomal);
    EXPECT_EQ(cam->_targetPos, cam->NomalPos);
    EXPECT_EQ(cam->ts, &cam->transform());
    EXPECT_EQ(cam->camera, cam->GetComponent<eng::Camera>());
    EXPECT_EQ(pos(), eng::Vec3(0.0f)) << "the engine's steps do not move it; the controller does";
}

TEST_F(MainCameraGlideTest, GlideIsAnExponentialEaseAtSpeedPerSecond) {
    cam->speed = 2.0f;
    const float k = 2.0f / 60.0f;
    const eng::Vec3 from{0.0f, 5.0f, -8.0f};
    PlaceAt(from, {40.0f, 0.0f, 0.0f});
    cam->SetTargetPos(TP::jpc);
    const eng::Vec3 goal = cam->JPCPos;
    // Each step covers the fraction k of the rest: after one second (1 − k)^60 is left.
    for (int i = 0; i < 60; ++i) cam->MyUpdate();
    const float left = std::pow(1.0f - k, 60.0f);
    EXPECT_NEAR(glm::distance(pos(), goal), glm::distance(from, goal) * left, 1e-4f);
    EXPECT_EQ(cam->s, MainCamera::state::go);
    EXPECT_EQ(cam->curPos, pos());

    const int steps = StepsUntilStopped();
    ASSERT_GT(steps, 0);
    // Stopped at the first step shorter than 0.0001: within 0.0001 / k of the goal.
    // The last step, k times the distance before it, was the first below 0.0001.
    const float rest = glm::distance(pos(), goal);
    const float lastStep = rest * k / (1.0f - k);
    EXPECT_LT(lastStep, MainCamera::kArrival * 1.01f);
    EXPECT_GT(lastStep / (1.0f - k), MainCamera::kArrival * 0.99f);
    EXPECT_GT(rest, 0.0f) << "ends on the step length, short of the goal";
    const eng::Vec3 at = pos();
    cam->MyUpdate();
    EXPECT_EQ(pos(), at) << "no movement once stopped";
}

TEST_F(MainCameraGlideTest, SignedAnglesApproachTheirGoalWithoutWrapping) {
    cam->speed = 15.0f;  // a quarter of the rest per step
    // 340 degrees reads as −20 and moves up to −10 through 345 and 350.
    PlaceAt(cam->JPCPos + eng::Vec3(0.0f, 0.0f, 10.0f), {340.0f, 0.0f, 0.0f});
    cam->SetTargetPos(TP::jpc);
    float last = 340.0f;
    for (int i = 0; i < 20; ++i) {
        cam->MyUpdate();
        const float x = euler().x;
        EXPECT_GE(x, last - 1e-3f);
        EXPECT_LE(x, 350.0f + 1e-3f);
        last = x;
    }
    EXPECT_NEAR(last, 350.0f, 0.05f);

    // A goal of 200 from 190 (read as −170) is reached the long way, through 0.
    PlaceAt(cam->EXJPCPos + eng::Vec3(0.0f, 0.0f, 10.0f), {0.0f, 190.0f, 0.0f});
    cam->SetTargetPos(TP::exjpc);
    bool passedZero = false;
    for (int i = 0; i < 60; ++i) {
        cam->MyUpdate();
        const float y = euler().y;
        passedZero = passedZero || y < 30.0f || y > 330.0f;
    }
    // Past 180 the angle reads as negative again, so such a goal is never settled
    // on; only goals in (−180, 180] are.
    EXPECT_TRUE(passedZero);
}

TEST_F(MainCameraGlideTest, ArrivalIsJudgedOnPositionAlone) {
    // Already at the viewpoint: the first step is too short and ends the glide.
    PlaceAt(cam->JPCPos, {350.0f, 0.0f, 0.0f});
    cam->SetTargetPos(TP::jpc);
    EXPECT_EQ(StepsUntilStopped(), 1);
    // Same place, other angles: the rotation gets exactly one step of the ease.
    cam->speed = 6.0f;  // k = 0.1
    cam->SetTargetPos(TP::sjpc);
    EXPECT_EQ(StepsUntilStopped(), 1);
    EXPECT_NEAR(euler().y, 9.0f, 1e-3f);
    EXPECT_NEAR(euler().x, 351.0f, 1e-3f);
}

TEST_F(MainCameraGlideTest, NewViewpointRedirectsFromWhereverTheCameraIs) {
    cam->speed = 6.0f;
    PlaceAt(cam->NomalPos, {40.0f, 0.0f, 0.0f});
    cam->SetTargetPos(TP::jpPay);
    for (int i = 0; i < 5; ++i) cam->MyUpdate();
    const eng::Vec3 midway = pos();
    cam->SetTargetPos(TP::jpc);
    cam->MyUpdate();
    EXPECT_NEAR(glm::distance(pos(), midway + (cam->JPCPos - midway) * 0.1f), 0.0f, 1e-5f);
    // A value outside the table keeps the old goal but sets the glide going again.
    ASSERT_GT(StepsUntilStopped(), 0);
    cam->SetTargetPos(static_cast<TP>(9));
    EXPECT_EQ(cam->s, MainCamera::state::go);
    EXPECT_EQ(cam->_targetPosState, TP::jpc);
    EXPECT_EQ(cam->_targetPos, cam->JPCPos);
}

}  // namespace
