/*
 * Checks how game time drives fixed steps, frame updates and delayed routines. StepFrame advances
 * by one sixtieth of a second, while Frame takes the elapsed seconds and runs as many fixed steps
 * as they cover. Both scale time by the engine's time scale. Counter and PressCounter tally the
 * engine's callbacks, and the tests compare those tallies with the time they have fed in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"

namespace {

using eng::GameObject;

// Tallies fixed steps and frames separately, so a test can see one stop while the other goes on.
class Counter : public eng::ComponentOf<Counter> {
public:
    static constexpr const char* kTypeName = "Counter";
    int fixed = 0;
    int frames = 0;
    float travelled = 0.0f;  // moves 1 unit per second of game time
    void FixedUpdate() override { ++fixed; }
    void Update() override {
        ++frames;
        travelled += eng::Time::deltaTime();
    }
};

TEST(TimeTest, TimeScaleZeroFreezesStepsMoversAndDelayedRoutines) {
    eng::Engine engine;
    auto& counter = engine.scene().CreateObject("C").AddComponent<Counter>();
    int fired = 0;
    eng::StartDelayed(0.5f, [&] { ++fired; });
    // 15 frames of 1/60 s make 0.25 s, half of the routine's delay.
    for (int i = 0; i < 15; ++i) engine.StepFrame();
    EXPECT_EQ(counter.fixed, 15);
    EXPECT_NEAR(counter.travelled, 0.25f, 1e-5);

    engine.SetTimeScale(0.0f);
    // Unscaled, these 120 frames would be two seconds, far past the routine's 0.5 s, so a timer on
    // real time would fire here.
    for (int i = 0; i < 120; ++i) engine.StepFrame();
    EXPECT_EQ(counter.fixed, 15) << "no fixed steps while frozen";
    EXPECT_NEAR(counter.travelled, 0.25f, 1e-5) << "frame deltas are zero";
    EXPECT_EQ(counter.frames, 135) << "frames still run";
    EXPECT_EQ(fired, 0);
    EXPECT_NEAR(engine.time(), 0.25, 1e-6);

    engine.SetTimeScale(1.0f);
    // Another 0.25 s brings the clock to 0.5 s, just when the routine is due.
    for (int i = 0; i < 15; ++i) engine.StepFrame();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(counter.fixed, 30);
}

TEST(TimeTest, WindowPaceRunsFixedStepsFromAnAccumulator) {
    eng::Engine engine;
    auto& counter = engine.scene().CreateObject("C").AddComponent<Counter>();
    for (int i = 0; i < 30; ++i) engine.Frame(1.0 / 30.0);  // 30 frames per second
    EXPECT_EQ(counter.fixed, 60);
    EXPECT_EQ(counter.frames, 30);
    engine.SetTimeScale(0.5f);
    // One second at half speed is 0.5 s of game time, which adds 30 steps to the 60 before.
    for (int i = 0; i < 60; ++i) engine.Frame(1.0 / 60.0);
    EXPECT_EQ(counter.fixed, 90);
    engine.SetTimeScale(1.0f);
    // Ten seconds would be 600 steps; the check allows at most five.
    engine.Frame(10.0);  // a long stall only catches up a few steps
    EXPECT_LE(counter.fixed, 90 + 5);
}

TEST(TimeTest, DelayedRoutinesRunInDueOrderAndCanBeCancelled) {
    eng::Engine engine;
    std::vector<std::string> log;
    GameObject& owner = engine.scene().CreateObject("Owner");
    eng::StartDelayed(2.0f, [&] { log.push_back("b2"); });
    eng::StartDelayed(1.0f, [&] { log.push_back("a1"); });
    // Due at the same moment as the routine before it, so the order of starting decides.
    eng::StartDelayed(1.0f, [&] { log.push_back("a1-second"); });
    const auto cancelled = eng::StartDelayed(1.5f, [&] { log.push_back("never"); });
    eng::StartDelayed(1.2f, [&] { log.push_back("owned"); }, &owner);
    // Starts a routine with no delay while due routines are being run; it still has to run before
    // the one due at 2.0 s.
    eng::StartDelayed(1.0f, [&] {
        eng::StartDelayed(0.0f, [&] { log.push_back("nested"); });
    });
    EXPECT_TRUE(engine.scheduler().Cancel(cancelled));
    engine.scene().Destroy(owner);
    // Three seconds, past every due time above, so a missing entry was dropped and not just late.
    for (int i = 0; i < 180; ++i) engine.StepFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a1-second", "nested", "b2"}));
}

TEST(TimeTest, GameClockCountsScaledSecondsSinceStart) {
    eng::Engine engine;
    for (int i = 0; i < 60; ++i) engine.StepFrame();
    EXPECT_NEAR(engine.time(), 1.0, 1e-6);
    EXPECT_EQ(engine.fixedStepCount(), 60u);
    engine.SetTimeScale(2.0f);
    // At double speed 30 frames cover one second, two fixed steps a frame.
    for (int i = 0; i < 30; ++i) engine.StepFrame();
    EXPECT_NEAR(engine.time(), 2.0, 1e-6);
    EXPECT_EQ(engine.fixedStepCount(), 120u);
}

}  // namespace

// A tap is one press, however many fixed steps the frame it came in runs: a slow
// frame (a software renderer, a busy phone) must not turn it into several.
class PressCounter : public eng::ComponentOf<PressCounter> {
public:
    static constexpr const char* kTypeName = "PressCounter";
    int fixedPresses = 0;
    int framePresses = 0;
    void FixedUpdate() override { fixedPresses += eng::Input::PointerDown() ? 1 : 0; }
    void Update() override { framePresses += eng::Input::PointerDown() ? 1 : 0; }
};

TEST(TimeTest, OnlyTheFirstFixedStepOfAFrameSeesAPress) {
    struct Case {
        double frameSeconds;  // of the frame with the press
        int steps;            // fixed steps it runs
    };
    // At 60 steps a second, 0.05 s holds 3 steps. 0.25 s would hold 15, but the catch-up limit
    // cuts it to 5.
    for (const Case c : {Case{1.0 / 60.0, 1}, Case{0.05, 3}, Case{0.25, 5}}) {
        eng::Engine engine;
        auto& counter = engine.scene().CreateObject("C").AddComponent<PressCounter>();
        auto& steps = engine.scene().CreateObject("S").AddComponent<Counter>();
        // Runs one step without a press, which is why 1 is taken off the step count below.
        engine.Frame(1.0 / 60.0);
        // Nothing here resets the flag, so the last check also shows that the press does not carry
        // over into the next frame.
        engine.pointer().downThisFrame = true;
        engine.Frame(c.frameSeconds);
        EXPECT_EQ(steps.fixed - 1, c.steps) << c.frameSeconds;
        EXPECT_EQ(counter.fixedPresses, 1) << "one step sees the press in a frame of " << c.frameSeconds << " s";
        EXPECT_EQ(counter.framePresses, 1) << "and the frame's update sees it too";
        engine.Frame(1.0 / 60.0);
        EXPECT_EQ(counter.fixedPresses, 1) << "the next frame has no press";
    }
}
