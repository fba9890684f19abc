// The per-step and per-frame paths of the machine run for every ball and wheel at
// every step; they must not touch the heap.

#include "PlayfieldTestSupport.h"
#include "playfield/BallCatcher.h"
#include "playfield/LiftGate.h"
#include "playfield/MoveLerpMng.h"
#include "playfield/Pusher.h"
#include "playfield/RotateLerpMng.h"
#include "playfield/SimpleMoveLoopObj.h"
#include "playfield/SimpleRotateObj.h"

#include "tests/support/AllocationCounter.h"

namespace {

using playfield_test::PlayfieldTest;

// Measures heap use by calling the component methods directly, so the engine's own frame work
// stays out of the count.
class StepAllocationTest : public PlayfieldTest {
protected:
    // Takes the callable as a template parameter, so no type-erasing wrapper adds an allocation of
    // its own.
    template <class Step>
    long AllocationsOver(int times, Step step) {
        return static_cast<long>(testsupport::AllocationsOf([&] {
            for (int i = 0; i < times; ++i) step();
        }));
    }
};

TEST_F(StepAllocationTest, MachineStepsAllocateNothing) {
    game::Ball* ball = MakeBall().GetComponent<game::Ball>();
    eng::GameObject& wheelObject = Build("Wheel", [](eng::GameObject& o) {
        o.AddComponent<eng::BoxCollider>();
        o.AddComponent<eng::RigidBody>().isKinematic = true;
        o.AddComponent<game::Kuruun>().m_spd = {0.0f, 1.0f, 0.0f};
    });
    eng::GameObject& rail = scene().CreateObject("Rail");
    eng::GameObject& movers = scene().CreateObject("Movers", &rail);
    auto& pusher = movers.AddComponent<game::Pusher>();
    pusher.m_ObjParent = &rail;
    auto& catcher = movers.AddComponent<game::BallCatcher>();
    auto& gate = movers.AddComponent<game::LiftGate>();
    auto& slide = movers.AddComponent<game::SimpleMoveLoopObj>();
    slide.m_ObjParent = &rail;
    // Far shorter than the 100 measured calls, so the jump back at the end of a run is measured as
    // well as the plain step.
    slide._loopTime = 5.0f;
    auto& turn = movers.AddComponent<game::SimpleRotateObj>();
    turn._loopTime = 5.0f;
    auto& source = movers.AddComponent<game::BallSource>();
    source.genLimit = 0;
    auto& move = rail.AddComponent<game::MoveLerpMng>();
    // Far enough away that the move is still under way after the measured calls; the last check
    // relies on this.
    move._targetPos = {0.0f, 100.0f, 0.0f};
    auto& rotate = rail.AddComponent<game::RotateLerpMng>();
    rotate._targetAngle = {0.0f, 90.0f, 0.0f};
    // Lets start-up code and first-use allocations happen before counting begins. The moves are
    // started only afterwards, so these frames use up none of their way.
    Frames(2);
    move.SetState(game::MoveLerpMng::state::go);
    rotate.SetState(game::RotateLerpMng::state::go);
    auto* wheel = wheelObject.GetComponent<game::Kuruun>();

    EXPECT_EQ(AllocationsOver(100, [&] {
                  ball->MyUpdate();
                  wheel->MyUpdate();
                  pusher.Update();
                  catcher.Update();
                  gate.Update();
                  slide.Update();
                  turn.Update();
                  source.Update();
                  move.FixedUpdate();
                  rotate.FixedUpdate();
              }),
              0);
    // Had the move already arrived, the zero above could stem from an idle path and prove nothing
    // about moving.
    EXPECT_EQ(move.s, game::MoveLerpMng::state::go) << "measured while moving";
}

}  // namespace
