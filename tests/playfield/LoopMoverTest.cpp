/*
 * Steps the looping slide and turn components frame by frame and checks the transform they leave.
 * Each frame adds a fixed step, and the loop time counts frames: 120 of them make one run. The
 * jump back and the next run's first step share a frame, so a slide is next seen one step past its
 * start.
 */
#include <cmath>

#include "PlayfieldTestSupport.h"
#include "engine/Log.h"
#include "playfield/SimpleMoveLoopObj.h"
#include "playfield/SimpleRotateObj.h"

namespace {

using game::SimpleMoveLoopObj;
using game::SimpleRotateObj;
using playfield_test::PlayfieldTest;

class LoopMoverTest : public PlayfieldTest {
protected:
    SimpleMoveLoopObj& MakeSlide(const eng::Vec3& start, float loopTime) {
        parent = &scene().CreateObject("Rail");
        eng::GameObject& o = scene().CreateObject("Slide", parent);
        o.transform().SetLocalPosition(start);
        SimpleMoveLoopObj& s = o.AddComponent<SimpleMoveLoopObj>();
        s._posSpd = {0.0f, 0.0f, 0.01f};
        s._loopTime = loopTime;
        s.m_ObjParent = parent;
        return s;
    }
    static float Z(const eng::Component& c) { return c.transform().localPosition().z; }

    eng::GameObject* parent = nullptr;
};

TEST_F(LoopMoverTest, SlideRunsItsLengthThenJumpsBack) {
    SimpleMoveLoopObj& s = MakeSlide(eng::kVec3Zero, 120.0f);
    Frames(120);
    EXPECT_NEAR(Z(s), 1.2f, 1e-4f);
    Frames(1);
    EXPECT_NEAR(Z(s), 0.01f, 1e-5f) << "back at the origin, one frame into the next run";
}

TEST_F(LoopMoverTest, SlideAwayFromTheOriginRunsFromTwiceItsStart) {
    SimpleMoveLoopObj& s = MakeSlide({0.5f, 0.0f, 1.0f}, 120.0f);
    Frames(1);
    // The start counts twice: 2 * 1.0 plus one step of 0.01 gives 2.01. The x axis has no speed
    // and shows the bare doubling of 0.5.
    EXPECT_NEAR(Z(s), 2.01f, 1e-5f);
    EXPECT_NEAR(s.transform().localPosition().x, 1.0f, 1e-6f);
    Frames(120);
    EXPECT_NEAR(Z(s), 2.01f, 1e-4f) << "each run starts over from twice the start";
}

TEST_F(LoopMoverTest, ZeroLoopTimeJumpsBackEveryFrame) {
    SimpleMoveLoopObj& s = MakeSlide({0.0f, 0.0f, 0.3f}, 0.0f);
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        // 2 * 0.3 + 0.01 = 0.61 in each frame: the jump comes before the step, so the steps cannot
        // add up.
        ASSERT_NEAR(Z(s), 0.61f, 1e-5f);
    }
}

TEST_F(LoopMoverTest, HeldSlideFinishesItsRunWhenReleased) {
    SimpleMoveLoopObj& s = MakeSlide(eng::kVec3Zero, 120.0f);
    Frames(60);
    s.isMoving = false;
    // The hold is longer than a whole run. If held frames counted towards the loop time, the slide
    // would jump back on release instead of reaching 1.2.
    Frames(200);
    EXPECT_NEAR(Z(s), 0.6f, 1e-4f);
    s.isMoving = true;
    Frames(60);
    EXPECT_NEAR(Z(s), 1.2f, 1e-4f) << "the other half of the same run";
    Frames(1);
    EXPECT_NEAR(Z(s), 0.01f, 1e-5f);
}

TEST_F(LoopMoverTest, SlideWithoutItsFrameStaysStill) {
    eng::LogCapture log;
    eng::GameObject& o = scene().CreateObject("Orphan");
    o.transform().SetLocalPosition({0.0f, 0.0f, 0.4f});
    SimpleMoveLoopObj& s = o.AddComponent<SimpleMoveLoopObj>();
    s._posSpd = {0.0f, 0.0f, 0.01f};
    s._loopTime = 120.0f;
    Frames(10);
    EXPECT_TRUE(log.Contains("m_ObjParent"));
    EXPECT_FLOAT_EQ(Z(s), 0.4f);
}

TEST_F(LoopMoverTest, TurnLoopMakesOneTurnPerRun) {
    eng::GameObject& o = scene().CreateObject("Spinner");
    SimpleRotateObj& r = o.AddComponent<SimpleRotateObj>();
    r._angleSpd = {0.0f, 3.0f, 0.0f};
    r._loopTime = 120.0f;
    Frames(60);
    EXPECT_NEAR(o.transform().localEulerAngles().y, 180.0f, 1e-2f);
    Frames(60);
    const eng::Quat endOfRun = o.transform().localRotation();
    // 120 steps of 3 degrees make 360, where the quaternion can come out as the negated identity.
    // Both signs are the same rotation, hence the absolute value.
    EXPECT_NEAR(std::fabs(glm::dot(endOfRun, eng::kQuatIdentity)), 1.0f, 1e-6f) << "a full turn";
    Frames(1);
    EXPECT_NEAR(o.transform().localEulerAngles().y, 3.0f, 1e-2f) << "the jump back is invisible";
}

}  // namespace
