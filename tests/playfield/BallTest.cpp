/*
 * Checks how a ball reacts to the tagged zones it enters and how it applies its own extra gravity.
 * Most tests hand a zone straight to OnTriggerEnter and then read what the ball told its
 * controller. The fixture collects those calls in reported, together with the ball's velocity,
 * state and stopped flag at that moment, so the order of steps inside the ball can be checked too.
 * The gravity tests call MyUpdate in time with the physics step instead; it does nothing until a
 * frame has started the ball.
 */
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "PlayfieldTestSupport.h"
#include "engine/components/MeshRenderer.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using game::Ball;
using playfield_test::PlayfieldTest;

// The ball gets a renderer so that the recolour zones have something to paint. Engine gravity is
// off for it, so a speed it gains comes from its own MyUpdate.
class BallTest : public PlayfieldTest {
protected:
    BallTest() {
        ballObject = &MakeBall();
        ballObject->AddComponent<eng::MeshRenderer>();
        ball = ballObject->GetComponent<Ball>();
        Frames(1);  // starts the ball
    }

    // Builds the trigger twenty units below the ball, so that physics does not report an entry of
    // its own beside the direct call in Enter. Each call leaves one more zone in the scene.
    eng::Collider& Zone(const std::string& tag) {
        eng::GameObject& zone = Build("Zone " + tag, [&](eng::GameObject& o) {
            o.SetTag(tag);
            o.AddComponent<eng::BoxCollider>().isTrigger = true;
            o.transform().SetPosition({0.0f, -20.0f, 0.0f});  // far from the ball
        });
        return *zone.GetComponent<eng::BoxCollider>();
    }
    void Enter(const std::string& tag) { ball->OnTriggerEnter(Zone(tag)); }
    eng::Vec3 Velocity() const { return ball->m_Rb->velocity(); }

    eng::GameObject* ballObject = nullptr;
    Ball* ball = nullptr;
};

// One row per tag: what the controller must hear, if anything, and whether the ball is already at
// rest by then.
struct ZoneCase {
    const char* tag;
    std::optional<Ball::EVENT> event;  // none: nothing reported
    bool stopsBall;                    // velocity zero when the controller hears of it
};

// The wording of a tag does not tell its outcome: JPC_Win100 is reported but leaves the ball
// moving, SJP_Win200 stops it, and SJP_Win100 is not known at all. Matching is exact, so another
// case or a trailing space makes a tag unknown. CB_Red, ball_lift_exit and PayFinishChecker report
// nothing but do have effects, which later tests check.
const ZoneCase kZoneCases[] = {
    {"GetArea", Ball::EVENT::Get, false},
    {"GetArea10", Ball::EVENT::Get10, false},
    {"DeleteArea", Ball::EVENT::Delete, false},
    {"railEnd", std::nullopt, false},
    {"LCB_Red", Ball::EVENT::LCB, false},
    {"LCB_Purple", Ball::EVENT::LCB, false},
    {"LCB_Black", Ball::EVENT::LCB, false},
    {"LCB_Gold", Ball::EVENT::LCB, false},
    {"Lot2_Red", Ball::EVENT::Lot2, false},
    {"Lot2_Purple", Ball::EVENT::Lot2, false},
    {"Lot2_Black", Ball::EVENT::Lot2, false},
    {"Lot2_Gold", Ball::EVENT::Lot2, false},
    {"Lot2_JPC", Ball::EVENT::JPC, false},
    {"JPC_Win100", Ball::EVENT::JPC, false},
    {"JPC_Keep", Ball::EVENT::JPC, false},
    {"JPC_JP", Ball::EVENT::JPC, true},
    {"JPC_SJPC", Ball::EVENT::JPC, false},
    {"SJP_Step2", Ball::EVENT::SJPC, false},
    {"SJP_Win200", Ball::EVENT::SJPC, true},
    {"SJP_Win300", Ball::EVENT::SJPC, true},
    {"SJP_Win400", Ball::EVENT::SJPC, true},
    {"SJP_Win500", Ball::EVENT::SJPC, true},
    {"SJPC_SJP", Ball::EVENT::SJPC, true},
    {"SJP_EXJPC", Ball::EVENT::SJPC, false},
    {"EXJPC_Win1000", Ball::EVENT::EXJPC, true},
    {"EXJPC_Win2000", Ball::EVENT::EXJPC, true},
    {"EXJPC_EXJP", Ball::EVENT::EXJPC, true},
    {"CB_Red", std::nullopt, false},
    {"ball_lift_exit", std::nullopt, false},
    {"PayFinishChecker", std::nullopt, false},
    // Tags no zone reacts to, near misses included.
    {"SJP_Win100", std::nullopt, false},
    {"CB_JPC", std::nullopt, false},
    {"Untagged", std::nullopt, false},
    {"getarea", std::nullopt, false},
    {"GetArea ", std::nullopt, false},
};

// One ball runs through the whole table, so the type and state a row leaves behind carry over to
// the next. The report list, the velocity and the moment cursor are renewed for every row, the
// velocity because a winning hole has zeroed it.
TEST_F(BallTest, ZoneTagsMapToEventsAndWinningHolesStopTheBall) {
    const eng::Vec3 moving{0.5f, -2.0f, 1.0f};
    for (const ZoneCase& c : kZoneCases) {
        SCOPED_TRACE(c.tag);
        reported.clear();
        ball->m_Rb->SetVelocity(moving);
        uint64_t cursor = mm->m_moments.recorded();
        Enter(c.tag);
        // Only the get areas are drops one hears, with the momentum the ball brought in.
        const bool drop = c.event == Ball::EVENT::Get || c.event == Ball::EVENT::Get10;
        ASSERT_EQ(mm->m_moments.recorded() - cursor, drop ? 1u : 0u);
        mm->m_moments.ReadSince(cursor, [&](const game::MachineMoment& m) {
            EXPECT_EQ(m.kind, game::MachineMoment::Kind::Drop);
            // The length of (0.5, -2, 1) is the root of 5.25, about 2.29; at mass 1, speed and
            // momentum are the same number.
            EXPECT_NEAR(m.impulse, glm::length(moving), 1e-5f) << "a unit mass";
        });
        if (!c.event) {
            EXPECT_TRUE(reported.empty());
            EXPECT_NEAR(glm::distance(Velocity(), moving), 0.0f, 1e-5f) << "only winning holes stop a ball";
            continue;
        }
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_EQ(reported[0].event, *c.event);
        EXPECT_EQ(reported[0].zoneTag, c.tag);
        // Compared with the velocity caught during the report, not the one after Enter: the ball
        // must stop first and report second, or the controller would see a winning ball still
        // moving.
        const eng::Vec3 expected = c.stopsBall ? eng::kVec3Zero : moving;
        EXPECT_NEAR(glm::distance(reported[0].velocityAtReport, expected), 0.0f, 1e-5f);
    }
}

// A ball falling into a get area under gravity: its drop carries the momentum of the
// fall it made, so a ball tumbling in from higher up sounds harder.
TEST_F(BallTest, DropIntoAGetAreaCarriesTheMomentumOfTheFall) {
    eng::GameObject& area = Build("GetArea", [](eng::GameObject& o) {
        o.SetTag("GetArea");
        o.AddComponent<eng::BoxCollider>().isTrigger = true;
        o.transform().SetLocalScale({2.0f, 0.2f, 2.0f});
        o.transform().SetPosition({5.0f, 0.0f, 0.0f});
    });
    // Gravity points down, so its y is negated to give a positive g for the square root below.
    const float g = -engine.physics().settings().gravity.y;
    std::vector<float> impulses;
    for (float height : {0.3f, 1.2f}) {
        SCOPED_TRACE(height);
        // The start height is half the area's thickness, 0.1, plus 0.05 for the ball itself, plus
        // the fall wanted, so height is the way left before the ball touches the area.
        eng::GameObject& falling = MakeBall("Falling", 0.1f, {5.0f, 0.1f + 0.05f + height, 0.0f}, /*gravity=*/true);
        uint64_t cursor = mm->m_moments.recorded();
        // A full second runs on past the entry, so a drop repeated while the ball is inside would
        // show in the count.
        Frames(60);
        std::vector<game::MachineMoment> drops;
        mm->m_moments.ReadSince(cursor, [&](const game::MachineMoment& m) { drops.push_back(m); });
        ASSERT_EQ(drops.size(), 1u) << "one drop, on entry";
        EXPECT_EQ(drops[0].kind, game::MachineMoment::Kind::Drop);
        // Caught within two steps of reaching the area's top.
        const float expected = 0.1f * std::sqrt(2.0f * g * height);
        EXPECT_NEAR(drops[0].impulse, expected, 0.1f * g * 2.0f / 60.0f);
        EXPECT_NEAR(drops[0].at.x, 5.0f, 0.01f);
        impulses.push_back(drops[0].impulse);
        // Taken out of play so that only the second ball can cause drops in the next round.
        falling.SetActive(false);
    }
    // A factor of 1.7 instead of 2 leaves room for entries noticed a step or two late.
    EXPECT_GT(impulses[1], impulses[0] * 1.7f) << "four times the height, twice the speed";
    (void)area;
}

// The ball reports first and changes m_nState afterwards, so the controller can still tell in
// which state it arrived. With the order turned round, the first stateAtReport would already be
// jpc.
TEST_F(BallTest, JpcHoleIsReportedWithTheOldStateThenTheBallCarriesTheChance) {
    Enter("Lot2_JPC");
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].stateAtReport, Ball::STATE::nomal);
    EXPECT_EQ(ball->m_nState, Ball::STATE::jpc);

    Enter("JPC_JP");
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[1].stateAtReport, Ball::STATE::jpc);
    EXPECT_EQ(ball->m_nState, Ball::STATE::jpc) << "only the JPC hole of the second wheel changes the state";
}

// Tries all sixteen pairs of four starting types and four zones. The number of a type is also its
// index into m_BallMaterials, so changing the order of TYPE without the material list would give
// balls the wrong surface.
TEST_F(BallTest, RecolourZonesGiveAnyTypeTheirColourAndMaterial) {
    struct Recolour {
        const char* tag;
        Ball::TYPE colour;
    };
    const Recolour zones[] = {
        {"CB_Red", Ball::TYPE::Red},
        {"CB_Purple", Ball::TYPE::Purple},
        {"CB_Black", Ball::TYPE::Black},
        {"CB_Gold", Ball::TYPE::Gold},
    };
    auto* renderer = ballObject->GetComponent<eng::MeshRenderer>();
    for (Ball::TYPE from : {Ball::TYPE::Blue, Ball::TYPE::Fire, Ball::TYPE::Skelton, Ball::TYPE::Dark}) {
        for (const Recolour& z : zones) {
            SCOPED_TRACE(z.tag);
            ball->m_Type = from;
            Enter(z.tag);
            EXPECT_EQ(ball->m_Type, z.colour);
            EXPECT_EQ(renderer->sharedMaterial(), mm->m_BallMaterials[static_cast<size_t>(z.colour)]);
        }
    }
    EXPECT_TRUE(reported.empty());
}

// Being stopped holds back only the push in MyUpdate. Without that, 30 steps at 5.8 units/s² would
// leave the ball at about -2.9 and not at 0.
TEST_F(BallTest, StoppedBallStillClassifiesAndRecoloursButGetsNoExtraGravity) {
    ball->isStopped = true;
    Enter("JPC_JP");
    ASSERT_EQ(reported.size(), 1u) << "the controller, not the ball, ignores a stopped ball";
    EXPECT_TRUE(reported[0].stoppedAtReport);
    Enter("CB_Gold");
    EXPECT_EQ(ball->m_Type, Ball::TYPE::Gold);

    ball->m_Rb->SetVelocity(eng::kVec3Zero);
    for (int i = 0; i < 30; ++i) {
        ball->MyUpdate();
        Frames(1);
    }
    EXPECT_NEAR(glm::length(Velocity()), 0.0f, 1e-6f);
}

// The ball needs a surface of its own before the zone changes it: writing to the material set
// through SetSharedMaterial would make every collider that uses it slippery.
TEST_F(BallTest, LiftExitMakesOnlyThisBallSlippery) {
    auto shared = std::make_shared<eng::PhysicMaterial>();
    shared->dynamicFriction = 0.4f;
    auto* collider = ballObject->GetComponent<eng::SphereCollider>();
    collider->SetSharedMaterial(shared);

    Enter("ball_lift_exit");
    const eng::PhysicMaterial& own = collider->material();
    EXPECT_FLOAT_EQ(own.dynamicFriction, 0.001f);
    EXPECT_FLOAT_EQ(own.staticFriction, 0.001f);
    EXPECT_FLOAT_EQ(own.bounciness, 0.1f);
    EXPECT_EQ(own.frictionCombine, eng::CombineMode::Minimum);
    EXPECT_EQ(own.bounceCombine, eng::CombineMode::Minimum);
    EXPECT_FLOAT_EQ(shared->dynamicFriction, 0.4f) << "the shared ball surface is left alone";
    EXPECT_TRUE(reported.empty());
}

// The timer is set to 10 whatever was left on it; 3.5 does not become 13.5.
TEST_F(BallTest, PayFinishCheckerRestartsThePayoutTimer) {
    mm->g_PayFinishCheckTime = 3.5f;
    Enter("PayFinishChecker");
    EXPECT_FLOAT_EQ(mm->g_PayFinishCheckTime, 10.0f);
    EXPECT_TRUE(reported.empty());
}

// Drives MyUpdate from the fixed step, as the controller's ball loop does.
class BallLoop : public eng::ComponentOf<BallLoop> {
public:
    static constexpr const char* kTypeName = "BallLoop";
    // Not owned: the balls must stay alive for as long as this component is stepped.
    std::vector<Ball*> balls;
    // Runs ahead of the physics of the same step, so a push given here shows in the velocity after
    // that very frame.
    void FixedUpdate() override {
        for (Ball* b : balls) b->MyUpdate();
    }
};

TEST_F(BallTest, ExtraGravityIsAnAccelerationWhateverTheMass) {
    Ball* heavy = MakeBall("Heavy", 25.0f, {1.0f, 0.0f, 0.0f}).GetComponent<Ball>();
    Ball* custom = MakeBall("Custom", 1.0f, {2.0f, 0.0f, 0.0f}).GetComponent<Ball>();
    custom->m_nGravity = 2.0f;
    // Starts the two new balls before the loop exists. An unstarted ball ignores MyUpdate and
    // could end up with fewer than 60 pushes.
    Frames(1);
    auto& loop = scene().CreateObject("Loop").AddComponent<BallLoop>();
    loop.balls = {ball, heavy, custom};
    // The 0.01 allowed below is less than a single push, about 0.097 at 5.8 and 0.033 at 2, so one
    // push too many or too few fails.
    Frames(60);
    // One second at 60 steps per second: m_nGravity units/s² for one second.
    EXPECT_NEAR(ball->m_Rb->velocity().y, -5.8f, 0.01f);
    EXPECT_NEAR(heavy->m_Rb->velocity().y, -5.8f, 0.01f);
    EXPECT_NEAR(custom->m_Rb->velocity().y, -2.0f, 0.01f);
    EXPECT_NEAR(ball->m_Rb->velocity().x, 0.0f, 1e-6f);
}

// Takes a ball through three stages: not started, started without a body, and given a body later.
TEST_F(BallTest, NoGravityBeforeStartOrWhileTheBodyIsMissing) {
    eng::GameObject& bodiless = scene().CreateObject("Bodiless");
    bodiless.transform().SetPosition({3.0f, 0.0f, 0.0f});
    bodiless.AddComponent<eng::SphereCollider>().radius = 0.05f;
    Ball& late = bodiless.AddComponent<Ball>();
    late.MyUpdate();  // not started: nothing, not even a look for the body
    EXPECT_FALSE(late.isStarted);
    Frames(1);
    ASSERT_TRUE(late.isStarted);
    late.MyUpdate();
    EXPECT_EQ(late.m_Rb, nullptr);

    // The body is set up while the object is inactive, so it takes part in no step with engine
    // gravity still on.
    bodiless.SetActive(false);
    eng::RigidBody& body = bodiless.AddComponent<eng::RigidBody>();
    body.useGravity = false;
    bodiless.SetActive(true);
    auto& loop = scene().CreateObject("Loop").AddComponent<BallLoop>();
    loop.balls = {&late};
    Frames(1);
    EXPECT_EQ(late.m_Rb, &body) << "fetched again at the next step";
    EXPECT_NEAR(body.velocity().y, 0.0f, 1e-6f) << "no force in the step that found the body";
    // The MyUpdate before this one only fetched the body. This one gives the first push, 5.8 / 60
    // or about 0.097 downwards.
    Frames(1);
    EXPECT_NEAR(body.velocity().y, -5.8f / 60.0f, 1e-4f);
}

}  // namespace
