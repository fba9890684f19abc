/*
 * Checks the movers that ease an object towards a target by covering a fixed share of the
 * remaining way at each step. Such a motion never quite arrives, so a mover counts as arrived once
 * its step is small enough, and several tests check where it then stands. Devices go and return
 * through SetState and hold the mechanisms mounted below them while under way. One-shot effects
 * set off by themselves, fade and remove their object. The tests step the engine and follow the
 * mover's state s, after a first step for the devices so that they have started.
 */
#include <string>
#include <vector>

#include "PlayfieldTestSupport.h"
#include "engine/Log.h"
#include "engine/components/SpriteRenderer.h"
#include "playfield/Kuruun.h"
#include "playfield/MoveLerpMng.h"
#include "playfield/Pusher.h"
#include "playfield/RotateLerpMng.h"
#include "playfield/SimpleMoveLoopObj.h"

namespace {

using game::MoveLerpMng;
using game::Pusher;
using game::RotateLerpMng;
using playfield_test::PlayfieldTest;

// Whether a root of that name is still in the scene; asked by name because an object
// that went is freed with it.
bool InScene(const eng::Scene& scene, const std::string& name) {
    // Only roots are looked through, so the name must belong to an object without a parent.
    for (const eng::GameObject* root : scene.roots())
        if (root->name() == name) return true;
    return false;
}

// 50 steps per second: with speed 1 each step covers 2 % of the way left.
class LerpMoverTest : public PlayfieldTest {
protected:
    // The share covered per step is speed / 50, so speed 10 covers 20 % and speed 50 the whole
    // way.
    LerpMoverTest() : PlayfieldTest(eng::EngineSettings{1.0f / 50.0f}) {}

    MoveLerpMng& MakeMover(const eng::Vec3& target, eng::GameObject* parent = nullptr) {
        eng::GameObject& o = scene().CreateObject("Device", parent);
        MoveLerpMng& m = o.AddComponent<MoveLerpMng>();
        m._targetPos = target;
        return m;
    }
    Pusher& Mount(eng::GameObject& on, const std::string& name) {
        return scene().CreateObject(name, &on).AddComponent<Pusher>();
    }
    // A template because each mover has its own state enum. Returns the number of steps taken, at
    // least 1 since the state is read after the step, or -1 when the limit runs out; callers that
    // depend on the arrival assert a result above 0.
    template <class Mover, class State>
    int StepsUntil(Mover& m, State s, int limit = 5000) {
        for (int i = 1; i <= limit; ++i) {
            engine.StepFrame();
            if (m.s == s) return i;
        }
        return -1;
    }
};

TEST_F(LerpMoverTest, DeviceComesToRestJustShortOfItsGoal) {
    MoveLerpMng& m = MakeMover({0.0f, 1.0f, 0.0f});
    engine.StepFrame();
    EXPECT_EQ(m.s, MoveLerpMng::state::start);
    m.SetState(MoveLerpMng::state::go);
    ASSERT_GT(StepsUntil(m, MoveLerpMng::state::goal), 0);
    const float y = m.transform().localPosition().y;
    // Arrived once a step (2 % of the rest) was below 0.001, that is with under
    // 0.05 to go; the arriving step still covered its 2 %.
    EXPECT_GT(1.0f - y, 0.048f);
    EXPECT_LT(1.0f - y, 0.049f);
    Frames(200);
    EXPECT_EQ(m.s, MoveLerpMng::state::goal);
    EXPECT_EQ(m.transform().localPosition().y, y) << "not moved again at the goal";

    m.SetState(MoveLerpMng::state::back);
    ASSERT_GT(StepsUntil(m, MoveLerpMng::state::start), 0);
    EXPECT_GT(m.transform().localPosition().y, 0.0f);
    // On the way back a step has to fall below 0.0001, which at 2 % a step means less than 0.005
    // to go.
    EXPECT_LT(m.transform().localPosition().y, 0.005f) << "the way home stops ten times closer";
}

// Turning back is not an arrival: the pusher is held from go until the device is home, with no
// release in between.
TEST_F(LerpMoverTest, BackDuringGoReversesAtOnceAndKeepsTheMechanismsHeldUntilHome) {
    MoveLerpMng& m = MakeMover({0.0f, 1.0f, 0.0f});
    m._hasChild = true;
    Pusher& pusher = Mount(m.gameObject(), "RobotPusher");
    engine.StepFrame();
    ASSERT_TRUE(pusher.m_nIsMoving);

    m.SetState(MoveLerpMng::state::go);
    EXPECT_FALSE(pusher.m_nIsMoving);
    // Twenty steps leave 0.98 to the power of 20, about 0.67 of the way, so the device stands near
    // 0.33 when it is turned back.
    Frames(20);
    float y = m.transform().localPosition().y;
    ASSERT_GT(y, 0.2f);
    m.SetState(MoveLerpMng::state::back);
    int steps = 0;
    // The bound on steps ends the loop even if the device never gets home.
    while (m.s == MoveLerpMng::state::back && steps < 5000) {
        EXPECT_FALSE(pusher.m_nIsMoving);
        engine.StepFrame();
        ++steps;
        EXPECT_LT(m.transform().localPosition().y, y) << "heading home from the first step";
        y = m.transform().localPosition().y;
    }
    EXPECT_EQ(m.s, MoveLerpMng::state::start);
    EXPECT_TRUE(pusher.m_nIsMoving) << "released on arrival";
}

// Only children and grandchildren of the device are held. The wheel on the device itself and the
// pusher one level deeper mark the two borders of that reach.
TEST_F(LerpMoverTest, HoldsExactlyTwoLevelsOfMechanismsChildrenFirst) {
    MoveLerpMng& m = MakeMover({0.0f, 1.0f, 0.0f});
    m._hasChild = true;
    auto& own = m.gameObject().AddComponent<game::Kuruun>();
    Pusher& child = Mount(m.gameObject(), "Child");
    Pusher& grandchild = Mount(child.gameObject(), "Grandchild");
    Pusher& deep = Mount(grandchild.gameObject(), "Deep");
    eng::GameObject& second = scene().CreateObject("Second", &m.gameObject());
    auto& wheel = second.AddComponent<game::Kuruun>();
    auto& loop = second.AddComponent<game::SimpleMoveLoopObj>();
    loop.m_ObjParent = &m.gameObject();
    engine.StepFrame();

    // Capturing starts after the first step and the entries are read before the next one, so only
    // the messages of this one hold are compared.
    eng::LogCapture log;
    m.SetState(MoveLerpMng::state::go);
    EXPECT_FALSE(child.m_nIsMoving);
    EXPECT_FALSE(grandchild.m_nIsMoving);
    EXPECT_FALSE(wheel.m_nIsMoving);
    EXPECT_FALSE(loop.isMoving);
    EXPECT_TRUE(own.m_nIsMoving) << "the device itself is not touched";
    EXPECT_TRUE(deep.m_nIsMoving) << "three levels below is out of reach";
    std::vector<std::string> visited;
    for (const eng::LogEntry& e : log.entries()) visited.push_back(e.text);
    // There is one message per object and not per mechanism: Second carries a wheel and a loop but
    // appears once. Grandchild comes ahead of Child because the deeper level is handled first.
    EXPECT_EQ(visited, (std::vector<std::string>{"Grandchild", "Child", "Second"}));

    ASSERT_GT(StepsUntil(m, MoveLerpMng::state::goal), 0);
    EXPECT_TRUE(child.m_nIsMoving);
    EXPECT_TRUE(grandchild.m_nIsMoving);
    EXPECT_TRUE(wheel.m_nIsMoving);
    EXPECT_TRUE(loop.isMoving);
}

// SetState is not called, as a one-shot mover sets off by itself. Its target is added to the
// start, so y ends near 2 + 0.5 = 2.5, and alpha stays at 1 until it has arrived.
TEST_F(LerpMoverTest, OneShotEffectMovesByItselfFadesAndVanishes) {
    eng::GameObject& o = scene().CreateObject("Word");
    o.transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
    auto& sprite = o.AddComponent<eng::SpriteRenderer>();
    sprite.color = {0.2f, 0.4f, 0.6f, 1.0f};
    MoveLerpMng& m = o.AddComponent<MoveLerpMng>();
    m._mode = MoveLerpMng::Mode::oneShot;
    m._targetPos = {0.0f, 0.5f, 0.0f};  // an offset from where it starts
    m.speed = 10.0f;
    ASSERT_GT(StepsUntil(m, MoveLerpMng::state::fadeout), 0);
    EXPECT_NEAR(o.transform().localPosition().y, 2.5f, 0.01f);
    EXPECT_FLOAT_EQ(sprite.color.a, 1.0f);

    Frames(25);  // half a second
    // Half of the one-second fade has run, so alpha is 0.5, while the colour channels keep their
    // values.
    EXPECT_NEAR(sprite.color.a, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(sprite.color.r, 0.2f);
    EXPECT_FLOAT_EQ(sprite.color.b, 0.6f);
    // 25 + 24 = 49 steps must leave the object in place and 51 must have removed it. Step 50 is
    // left open, since rounding in the summed step times can shift the end by one step. After the
    // removal o, sprite and m refer to freed objects and must not be used.
    Frames(24);
    EXPECT_TRUE(InScene(scene(), "Word"));
    Frames(2);
    EXPECT_FALSE(InScene(scene(), "Word")) << "removed after one second";
}

// With no sprite to fade, the same second still passes before the object is removed. At speed 50
// one step covers the full 30 degrees, so the effect arrives almost at once.
TEST_F(LerpMoverTest, OneShotWithoutSpriteJustVanishes) {
    eng::GameObject& o = scene().CreateObject("Spark");
    RotateLerpMng& r = o.AddComponent<RotateLerpMng>();
    r._mode = RotateLerpMng::Mode::oneShot;
    r._targetAngle = {0.0f, 0.0f, 30.0f};
    r.speed = 50.0f;
    ASSERT_GT(StepsUntil(r, RotateLerpMng::state::fadeout), 0);
    Frames(49);
    EXPECT_TRUE(InScene(scene(), "Spark"));
    Frames(2);
    EXPECT_FALSE(InScene(scene(), "Spark"));
}

// On the way out 350 to 10 is taken across 0, 20 degrees in all. On the way back the same two
// angles are treated as plain numbers, so y climbs from 10 to 350 through 180.
TEST_F(LerpMoverTest, RotationGoesTheShortWayOutAndTheNumericWayBack) {
    eng::GameObject& o = scene().CreateObject("Rail");
    o.transform().SetLocalEulerAngles({0.0f, 350.0f, 0.0f});
    RotateLerpMng& r = o.AddComponent<RotateLerpMng>();
    r._targetAngle = {0.0f, 10.0f, 0.0f};
    r.speed = 5.0f;
    engine.StepFrame();
    r.SetState(RotateLerpMng::state::go);
    bool crossedZero = false;
    while (r.s == RotateLerpMng::state::go) {
        engine.StepFrame();
        const float y = o.transform().localEulerAngles().y;
        ASSERT_TRUE(y >= 350.0f || y <= 10.0f) << "left the 20 degrees between 350 and 10 at " << y;
        // At 10 % a step, the seventh step leaves about 9.6 of the 20 degrees, which puts y near
        // 0.4 and so inside the band that shows the crossing.
        crossedZero = crossedZero || y < 1.0f;
    }
    EXPECT_TRUE(crossedZero);
    EXPECT_EQ(r.s, RotateLerpMng::state::goal);
    EXPECT_NEAR(o.transform().localEulerAngles().y, 10.0f, 0.1f);

    r.SetState(RotateLerpMng::state::back);
    bool passedHalfTurn = false;
    while (r.s == RotateLerpMng::state::back) {
        engine.StepFrame();
        const float y = o.transform().localEulerAngles().y;
        // The band cannot be jumped over: from just below 170 a step is 10 % of about 180, so 18
        // degrees against a band of 20.
        passedHalfTurn = passedHalfTurn || (y > 170.0f && y < 190.0f);
    }
    EXPECT_TRUE(passedHalfTurn) << "340 degrees the long way";
    EXPECT_EQ(r.s, RotateLerpMng::state::start);
    EXPECT_NEAR(o.transform().localEulerAngles().y, 350.0f, 0.1f);
}

// The 90 degrees of the frame must not get into the flap's own angles. A mover that noted its
// world rotation and wrote it back as a local one would not come home to x = 20 and y = 0.
TEST_F(LerpMoverTest, RotationMoverUnderATurnedParentComesHomeToItsOwnPose) {
    eng::GameObject& frame = scene().CreateObject("Frame");
    frame.transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    eng::GameObject& o = scene().CreateObject("Flap", &frame);
    o.transform().SetLocalEulerAngles({20.0f, 0.0f, 0.0f});
    RotateLerpMng& r = o.AddComponent<RotateLerpMng>();
    r._targetAngle = {60.0f, 0.0f, 0.0f};
    r.speed = 10.0f;
    engine.StepFrame();
    r.SetState(RotateLerpMng::state::go);
    StepsUntil(r, RotateLerpMng::state::goal);
    r.SetState(RotateLerpMng::state::back);
    StepsUntil(r, RotateLerpMng::state::start);
    EXPECT_NEAR(o.transform().localEulerAngles().x, 20.0f, 0.1f);
    EXPECT_NEAR(o.transform().localEulerAngles().y, 0.0f, 0.1f);
}

}  // namespace
