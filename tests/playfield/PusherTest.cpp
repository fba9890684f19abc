/*
 * Checks the moving parts without physics, by comparing their transforms with closed formulas. The
 * pusher and the catcher derive their position from the game clock, so one long frame lands them
 * as exactly as many short ones. The lift gate instead adds a fixed angle per frame. ClockTo
 * advances by the difference to the current time, so the times within a test have to rise.
 */
#include <cmath>
#include <numbers>

#include "PlayfieldTestSupport.h"
#include "playfield/BallCatcher.h"
#include "playfield/LiftGate.h"
#include "playfield/Pusher.h"

namespace {

using game::Pusher;
using playfield_test::PlayfieldTest;

constexpr double kPi = std::numbers::pi;

class PusherTest : public PlayfieldTest {
protected:
    Pusher& MakePusher(const eng::Vec3& start, eng::GameObject* parent = nullptr) {
        eng::GameObject& o = scene().CreateObject("Pusher");
        o.transform().SetPosition(start);
        Pusher& p = o.AddComponent<Pusher>();
        // The parent is given only as a field; the object stays at the scene root, so any effect
        // of the parent comes from the pusher's own mapping.
        p.m_ObjParent = parent;
        return p;
    }
    // Advances the game clock to exactly t seconds in one frame.
    void ClockTo(double t) { engine.Frame(t - engine.time()); }
    static float Z(const Pusher& p) { return p.transform().position().z; }
};

TEST_F(PusherTest, PhaseFollowsTheGameClock) {
    Pusher& p = MakePusher({0.5f, 0.1f, -1.0f});
    ClockTo(3 * kPi / 2);
    // The offset is 0.2 * (sin t + 1): 0 at 3π/2, 0.4 at 5π/2 and 0.2 at 3π. The start is thus the
    // rear end of the stroke, not its middle.
    EXPECT_NEAR(Z(p), -1.0f, 1e-4f) << "rear end at 3π/2";
    ClockTo(5 * kPi / 2);
    EXPECT_NEAR(Z(p), -1.0f + 0.4f, 1e-4f) << "front end at π/2 of the next cycle";
    ClockTo(3 * kPi);
    EXPECT_NEAR(Z(p), -1.0f + 0.2f, 1e-4f);
    EXPECT_NEAR(p.transform().position().x, 0.5f, 1e-6f);
    EXPECT_NEAR(p.transform().position().y, 0.1f, 1e-6f);
}

TEST_F(PusherTest, StrokeIsTwiceTheHalfStroke) {
    Pusher& p = MakePusher({0.0f, 0.0f, 2.0f});
    p.m_nSpd = 0.35f;
    ClockTo(kPi / 2);
    EXPECT_NEAR(Z(p), 2.7f, 1e-4f);
}

TEST_F(PusherTest, ParentFrameMapsTwiceTheStartPosition) {
    eng::GameObject& parent = scene().CreateObject("Frame");
    Pusher& atOrigin = MakePusher({0.0f, 0.0f, 0.0f}, &parent);
    Pusher& free = MakePusher({0.0f, 0.0f, 0.0f});
    Pusher& away = MakePusher({1.0f, 2.0f, 3.0f}, &parent);
    ClockTo(kPi / 2);
    EXPECT_NEAR(glm::distance(atOrigin.transform().position(), free.transform().position()), 0.0f, 1e-5f);
    // With a frame set, the start (1, 2, 3) counts twice, giving (2, 4, 6), and the full stroke of
    // 0.4 is added once on z. At the origin the doubling is invisible.
    EXPECT_NEAR(glm::distance(away.transform().position(), eng::Vec3(2.0f, 4.0f, 6.4f)), 0.0f, 1e-4f);

    parent.transform().SetPosition({10.0f, 0.0f, 0.0f});
    ClockTo(3 * kPi / 2);
    EXPECT_NEAR(glm::distance(atOrigin.transform().position(), eng::Vec3(10.0f, 0.0f, 0.0f)), 0.0f, 1e-4f)
        << "the parent's frame carries the pusher";
}

TEST_F(PusherTest, HeldPusherStaysAndJumpsToTheClockWhenReleased) {
    Pusher& p = MakePusher({0.0f, 0.0f, 0.0f});
    ClockTo(kPi / 2);
    const float front = Z(p);
    p.m_nIsMoving = false;
    ClockTo(kPi / 2 + 1.0);
    EXPECT_FLOAT_EQ(Z(p), front);
    ClockTo(3 * kPi / 2);
    EXPECT_FLOAT_EQ(Z(p), front);
    p.m_nIsMoving = true;
    // A frame of zero length runs the update without moving the clock, which still reads 3π/2, the
    // rear end.
    engine.Frame(0.0);
    EXPECT_NEAR(Z(p), 0.0f, 1e-4f) << "the clock's position, not where it stopped";
}

TEST_F(PusherTest, CatcherSwaysAroundItsStart) {
    eng::GameObject& o = scene().CreateObject("Catcher");
    o.transform().SetPosition({1.0f, 0.5f, 2.0f});
    o.AddComponent<game::BallCatcher>();
    ClockTo(kPi / (2 * 0.6));
    // The sway is 0.8 * sin(0.6 t) along x, so dividing by 0.6 picks the times of its two
    // extremes, 1.8 and 0.2.
    EXPECT_NEAR(glm::distance(o.transform().position(), eng::Vec3(1.8f, 0.5f, 2.0f)), 0.0f, 1e-4f);
    ClockTo(3 * kPi / (2 * 0.6));
    EXPECT_NEAR(glm::distance(o.transform().position(), eng::Vec3(0.2f, 0.5f, 2.0f)), 0.0f, 1e-4f);
}

TEST_F(PusherTest, LiftGateTurnsPerFrameSoHalfAsFastAtThirtyFrames) {
    eng::GameObject& fast = scene().CreateObject("Gate60");
    fast.AddComponent<game::LiftGate>();
    for (int i = 0; i < 60; ++i) engine.Frame(1.0 / 60.0);
    EXPECT_NEAR(fast.transform().localEulerAngles().y, 120.0f, 1e-3f);

    eng::Engine slowEngine;  // its own clock at 30 frames per second
    eng::GameObject& slow = slowEngine.scene().CreateObject("Gate30");
    slow.AddComponent<game::LiftGate>();
    for (int i = 0; i < 30; ++i) slowEngine.Frame(1.0 / 30.0);
    EXPECT_NEAR(slow.transform().localEulerAngles().y, 60.0f, 1e-3f);
    // Makes the fixture's engine current again before slowEngine goes out of scope and the fixture
    // is torn down.
    engine.MakeCurrent();
}

TEST_F(PusherTest, TiltedLiftGateTurnsAboutItsOwnVerticalAxis) {
    eng::GameObject& gate = scene().CreateObject("Gate");
    gate.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    const eng::Vec3 axis = gate.transform().up();
    gate.AddComponent<game::LiftGate>().m_nSpd = 3.0f;
    Frames(10);
    EXPECT_NEAR(glm::distance(gate.transform().up(), axis), 0.0f, 1e-5f);
    // The turn of 10 * 3 = 30 degrees stands on the right, which applies it in the gate's own
    // frame. On the left it would turn about the parent's vertical and swing the gate's up axis
    // away.
    const eng::Quat expected = eng::QuatFromEuler({90.0f, 0.0f, 0.0f}) * glm::angleAxis(glm::radians(30.0f), eng::kUp);
    EXPECT_NEAR(std::fabs(glm::dot(gate.transform().localRotation(), expected)), 1.0f, 1e-5f);
}

}  // namespace
