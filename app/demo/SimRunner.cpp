/*
 * Loads one scene into a fresh engine, steps it as fast as possible with scripted taps and gathers
 * the result into a SimReport. Seed, auto level and event tally are process-wide, so Run sets them
 * before loading, ready for components to read as they start. If the scene has a controller,
 * either it is activated or a MachineHarness is bound to it; the harness can end the run early and
 * supplies its own figures.
 */
#include "app/demo/SimRunner.h"

#include <chrono>
#include <cmath>
#include <filesystem>

#include "app/GameRegistry.h"
#include "app/demo/DemoComponents.h"
#include "app/demo/MachineHarness.h"
#include "app/demo/MachineParts.h"
#include "core/MainManager.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/components/EngineComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/scene/EventTally.h"
#include "engine/scene/RunSettings.h"
#include "engine/scene/SceneLoader.h"

namespace demo {
namespace {

// Counts the balls in play when no component reports them: active objects tagged
// "Ball".
int64_t CountTaggedBalls(const eng::Scene& scene) {
    return static_cast<int64_t>(scene.FindGameObjectsWithTag("Ball").size());
}

}  // namespace

// The engine and physics types are registered a second time inside game::RegisterComponents, and
// Run repeats the whole call, so registration has to tolerate repeats.
void SimRunner::RegisterAllComponents() {
    eng::RegisterPhysicsComponents();
    eng::RegisterEngineComponents();
    game::RegisterComponents();
    RegisterDemoComponents();
}

SimReport SimRunner::Run(const SimOptions& options) {
    SimReport report;
    report.seed = options.seed;
    // -1 stands for a level left to the scene.
    report.autoLevel = options.autoLevel.value_or(-1);
    eng::Log::SetVerbose(options.verbose);
    if (!options.dataDir.empty()) eng::Application::SetPersistentDataPath(options.dataDir);
    // Values left by an earlier run in the same process must not reach this one.
    eng::RunSettings::Reset();
    eng::RunSettings::SetSeed(options.seed);
    eng::RunSettings::SetAutoLevel(options.autoLevel);
    eng::EventTally::Reset();
    RegisterAllComponents();

    eng::Engine engine;
    eng::SceneLoader::Install(engine);
    report.scene = eng::SceneLoader::ScenePath(options.scene);
    // A scene given by path finds the scenes it loads next beside it.
    const std::string previousSceneRoot = eng::Application::sceneRoot();
    if (report.scene == options.scene) {
        const std::string folder = std::filesystem::path(report.scene).parent_path().string();
        eng::Application::SetSceneRoot(folder.empty() ? "." : folder);
    }
    engine.LoadScene(options.scene);
    const eng::SceneLoadResult& load = eng::SceneLoader::LastInstalledLoad();
    if (!load.ok) {
        // Undone on this early return as well as at the end, because the scene root outlives the
        // engine.
        eng::Application::SetSceneRoot(previousSceneRoot);
        report.error = load.message();
        return report;
    }

    MachineHarness* harness = nullptr;
    if (game::MainManager* controller = MachineParts::FindController(engine.scene())) {
        report.controller = options.controller;
        if (options.controller == "game") {
            controller->gameObject().SetActive(true);
        } else {
            eng::GameObject& host = engine.scene().CreateObject("MachineHarness");
            harness = &host.AddComponent<MachineHarness>();
            harness->settings.autoLevel = options.autoLevel.value_or(0);
            harness->settings.debugSource = options.debugSource;
            harness->settings.trials = options.trials;
            harness->settings.prefill = options.prefill;
            harness->settings.seed = options.seed;
            harness->settings.trace = options.trace;
            harness->settings.probe = options.probe;
            harness->settings.lotteryClosed = options.noLottery;
            // Trials start from the scene's own state every time: every chance wall open.
            if (options.trials > 0) harness->settings.wallsFollowResults = false;
            harness->settings.probeX = options.probeAt[0];
            harness->settings.probeY = options.probeAt[1];
            harness->settings.probeZ = options.probeAt[2];
            if (options.probe) harness->settings.trialTimeout = 20.0;
            // A harness that cannot bind is dropped: the run then goes its full time and reports
            // without machine figures.
            if (!harness->Bind(*controller)) harness = nullptr;
        }
    }

    // Trial runs may get more than was asked for: ten probe trials at a 20 s timeout get at least
    // 10 * (20 + 30) = 500 s.
    double seconds = options.seconds;
    // Trials run until they are done, within a generous bound.
    if (harness && options.trials > 0) seconds = std::max(seconds, options.trials * (harness->settings.trialTimeout + 30.0));
    // Rounded, not truncated: 10 s over a step of about 1/60 could come to 599.99 and lose a step.
    const uint64_t steps = static_cast<uint64_t>(std::llround(seconds / engine.fixedDeltaTime()));
    const double step = engine.fixedDeltaTime();
    size_t nextTap = 0;
    bool releasePending = false;
    eng::PointerState& pointer = engine.pointer();
    const auto wallStart = std::chrono::steady_clock::now();
    for (uint64_t s = 0; s < steps; ++s) {
        // A press from the frame before is let go first, so a tap due now can press again in the
        // same frame.
        if (releasePending) {
            pointer.held = false;
            pointer.upThisFrame = true;
            releasePending = false;
        }
        // A tap lands in the first frame that reaches its time; one per frame, so
        // taps closer than a frame follow one another.
        const double frameEnd = static_cast<double>(s + 1) * step;
        // Taps are taken in list order, so they must be sorted by time. The small tolerance keeps
        // a tap at 1.0 s in frame 60 when 60 steps of 1/60 come to just under 1.0.
        if (nextTap < options.taps.size() && options.taps[nextTap].time <= frameEnd + 1e-9) {
            const SimTap& tap = options.taps[nextTap++];
            pointer.downThisFrame = true;
            pointer.held = true;
            pointer.position = {tap.x, tap.y};
            releasePending = true;
            ++report.tapsDelivered;
        }
        engine.StepFrame();
        if (harness && harness->done()) break;
    }
    // Covers the stepping alone, not the scene load.
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    report.steps = engine.fixedStepCount();
    report.simulatedSeconds = engine.fixedTime();
    for (const auto& [name, count] : eng::EventTally::counts()) report.events[name] = count;
    for (const auto& [name, value] : eng::EventTally::gauges())
        if (name != "balls_in_play") report.gauges[name] = value;
    // This gauge fills a field of its own, hence its absence from the gauges above; a harness
    // replaces it with its own count below.
    const auto reported = eng::EventTally::Gauge("balls_in_play");
    report.ballsInPlay = reported ? std::llround(*reported) : CountTaggedBalls(engine.scene());
    if (harness) {
        report.machine = harness->stats().ToJson();
        report.ballsInPlay = harness->stats().ballsInPlay;
    }
    eng::Application::SetSceneRoot(previousSceneRoot);
    report.ok = true;
    return report;
}

}  // namespace demo
