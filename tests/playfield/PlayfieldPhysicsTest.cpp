/*
 * Runs the playfield parts in the real physics world and checks where the balls end up, with wide
 * tolerances because contacts decide the exact path. Objects go through Build, which configures
 * them while inactive. The pusher moves by itself once the engine steps, whereas wheels and balls
 * advance through MachineLoop, so a test has to fill its lists before calling Frames. Zone events
 * arrive in the fixture's reported list through the controller's observer.
 */
#include <cmath>
#include <vector>

#include "PlayfieldTestSupport.h"
#include "playfield/Kuruun.h"
#include "playfield/Pusher.h"

namespace {

using game::Ball;
using game::Kuruun;
using game::Pusher;
using playfield_test::PlayfieldTest;

// The controller's wheel and ball loops, reduced to what these scenes need.
class MachineLoop : public eng::ComponentOf<MachineLoop> {
public:
    static constexpr const char* kTypeName = "MachineLoop";
    std::vector<Kuruun*> wheels;
    std::vector<Ball*> balls;
    void FixedUpdate() override {
        // Balls are stepped before wheels, once per physics step. The pointers are borrowed, so
        // the scene objects must outlive the loop's use of them.
        for (Ball* b : balls) b->MyUpdate();
        for (Kuruun* k : wheels) k->MyUpdate();
    }
};

class PlayfieldPhysicsTest : public PlayfieldTest {
protected:
    // Has a collider but no rigid body, so it stays put when hit. With the centre at -0.05 and a
    // height of 0.1, its top lies at y 0, where a ball of radius 0.05 rests at y 0.05.
    eng::GameObject& Floor(const eng::Vec3& centre, const eng::Vec3& size) {
        return Build("Floor", [&](eng::GameObject& o) {
            o.transform().SetPosition(centre);
            o.AddComponent<eng::BoxCollider>().size = size;
        });
    }
    eng::GameObject& RestingBall(const eng::Vec3& at) { return MakeBall("Ball", 1.0f, at, true); }
    // Static so that the capture-less configure lambdas can call it. A kinematic body pushes
    // others but is itself moved only by its component.
    static eng::RigidBody& Kinematic(eng::GameObject& o) {
        eng::RigidBody& body = o.AddComponent<eng::RigidBody>();
        body.isKinematic = true;
        body.useGravity = false;
        return body;
    }
};

TEST_F(PlayfieldPhysicsTest, PusherPushesARestingBallForward) {
    Floor({0.0f, -0.05f, 0.0f}, {4.0f, 0.1f, 4.0f});
    eng::GameObject& table = Build("PusherTable", [](eng::GameObject& o) {
        o.transform().SetPosition({0.0f, 0.1f, 0.0f});
        o.AddComponent<eng::BoxCollider>().size = {1.0f, 0.2f, 0.4f};
        Kinematic(o);
        o.AddComponent<Pusher>();
    });
    // The table's front face starts at z 0.4 (mid-stroke) and reaches 0.6 at t = π/2;
    // the ball's back is at 0.47, reached after about 0.36 s.
    eng::GameObject& ball = RestingBall({0.0f, 0.05f, 0.52f});
    // 15 frames are 0.25 s: the front face is then at 0.4 + 0.2 * sin(0.25), about 0.45, still
    // short of the ball's back at 0.47.
    Frames(15);
    ASSERT_NEAR(ball.transform().position().z, 0.52f, 0.005f) << "lying still before the table reaches it";
    Frames(80);  // past π/2: the table's front end
    // A face at 0.6 plus the radius of 0.05 puts the ball's centre at 0.65 or beyond; the bound
    // leaves 0.01 for contact overlap.
    EXPECT_GT(ball.transform().position().z, 0.64f) << "pushed, not passed through";
    EXPECT_GT(ball.transform().position().y, 0.0f) << "still on the floor";
    EXPECT_NEAR(table.transform().position().z, 0.2f * (std::sin(95.0f / 60.0f) + 1.0f), 0.01f);
}

TEST_F(PlayfieldPhysicsTest, TurningWheelCarriesABallRound) {
    eng::GameObject& wheelObject = Build("Lot1", [](eng::GameObject& o) {
        o.SetTag("Kuruun");
        auto& disc = o.AddComponent<eng::CylinderCollider>();
        disc.radius = 1.0f;
        disc.height = 0.1f;
        Kinematic(o);
        o.AddComponent<Kuruun>().m_spd = {0.0f, 1.0f, 0.0f};
    });
    Kuruun& wheel = *wheelObject.GetComponent<Kuruun>();
    // A pocket on the wheel: the wall behind the ball and the rim outside it.
    Build("PocketBack", [](eng::GameObject& o) {
        // A positive turn about y carries +x towards -z, so the pushing wall sits on the +z side.
        // Its face at z 0.09 is 0.04 from the ball, which therefore trails the wheel by about 4
        // degrees.
        o.transform().SetLocalPosition({0.6f, 0.1f, 0.1f});
        o.AddComponent<eng::BoxCollider>().size = {0.4f, 0.1f, 0.02f};
    }, &wheelObject);
    Build("PocketRim", [](eng::GameObject& o) {
        o.transform().SetLocalPosition({0.71f, 0.1f, 0.0f});
        o.AddComponent<eng::BoxCollider>().size = {0.02f, 0.1f, 0.3f};
    }, &wheelObject);
    eng::GameObject& ball = RestingBall({0.6f, 0.11f, 0.0f});
    auto& loop = scene().CreateObject("Loop").AddComponent<MachineLoop>();
    loop.wheels = {&wheel};
    Frames(90);  // a quarter turn of the wheel
    const eng::Vec3 p = ball.transform().position();
    const float turned = glm::degrees(std::atan2(-p.z, p.x));  // about +y, seen from above
    EXPECT_NEAR(turned, 90.0f, 15.0f) << "carried round in its pocket";
    EXPECT_NEAR(std::hypot(p.x, p.z), 0.6f, 0.12f) << "stays on its ring";
    EXPECT_GT(p.y, 0.0f) << "still on the wheel";
}

TEST_F(PlayfieldPhysicsTest, BallFallingIntoAGetAreaReportsOnce) {
    Build("GetZone", [](eng::GameObject& o) {
        o.SetTag("GetArea");
        o.transform().SetPosition({0.0f, -1.0f, 0.0f});
        auto& box = o.AddComponent<eng::BoxCollider>();
        box.size = {1.0f, 0.5f, 1.0f};
        box.isTrigger = true;
    });
    eng::GameObject& ball = RestingBall({0.0f, 0.0f, 0.0f});
    auto& loop = scene().CreateObject("Loop").AddComponent<MachineLoop>();
    loop.balls = {ball.GetComponent<Ball>()};
    Frames(60);
    // Fatal, since the next line indexes the list. The ball passes through the zone over several
    // steps, yet a single entry is expected.
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].event, Ball::EVENT::Get);
}

}  // namespace
