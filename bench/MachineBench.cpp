/*
 * Measures how fast the full machine steps compared with a bare Bullet world doing the same work,
 * and prints one table row per case. Main turns the arguments into cases and runs each case for
 * several rounds, every round on a freshly loaded scene. A round settles the scene, copies it into
 * the bare world, then alternates chunks: the machine steps while the bare world queues the
 * changes, and the bare world then replays as many steps. Timing each chunk in both worlds back to
 * back is what makes the ratios comparable, so a queued step must be consumed before the next
 * chunk begins.
 */
#include "bench/MachineBench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <sstream>

#include "app/harness/MachineHarness.h"
#include "app/harness/MachineParts.h"
#include "app/harness/MachineStats.h"
#include "app/harness/PassWatch.h"
#include "app/runner/SimRunner.h"
#include "bench/MachineBareWorld.h"
#include "core/MainManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/EventTally.h"
#include "engine/scene/RunSettings.h"
#include "engine/scene/SceneLoader.h"
#include "playfield/Ball.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

// Adds up over the measured steps; one instance also serves as scratch for a single chunk or for
// the warm-up.
struct Side {
    double wall = 0.0;     // seconds spent stepping
    double watch = 0.0;    // machine: seconds the runner's pass-through watch would add
    int ballsAtStart = 0;  // in play when the measured steps began
    int ballsAtEnd = 0;
    int awakeAtEnd = 0;
    // With a dt of 1/60, 600 steps simulate 10 s; done in 2 s of wall time they give 5. No wall
    // time gives 0, which is also what a run without the bare world reports for it.
    double realTimes(int steps, double dt) const { return wall > 0.0 ? steps * dt / wall : 0.0; }
};

// A default result has ok false, so a run that could not load its scene is told apart from one
// that measured nothing.
struct RunResult {
    bool ok = false;
    MachineBareWorld::Load engineLoad, bareLoad;  // summed over the measured chunks' ends
    Side machine;
    Side bare;
    int rebuiltShapes = 0;
    int redropped = 0;
    // Per chunk: machine time over bare time for the same steps, without and with the
    // watch. Neighbours on a shared machine slow both sides of a pair alike.
    std::vector<double> chunkRatios, watchedRatios;
};

// The median and quartiles of `values` (sorted in place).
struct Spread {
    double q1 = 0.0, median = 0.0, q3 = 0.0;
};

// Picks real samples by nearest rank instead of interpolating. For 30 values the indices are 7, 15
// and 22: 0.25 * 29 + 0.5 = 7.75 is cut to 7. An empty list gives zeros, and must return early
// because size() - 1 would wrap around.
Spread SpreadOf(std::vector<double>& values) {
    Spread s;
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    auto at = [&values](double q) { return values[static_cast<size_t>(q * static_cast<double>(values.size() - 1) + 0.5)]; };
    s.q1 = at(0.25);
    s.median = at(0.5);
    s.q3 = at(0.75);
    return s;
}

int BallsInPlay(const game::MainManager& mm) {
    return static_cast<int>(std::count_if(mm.m_ListBallObj.begin(), mm.m_ListBallObj.end(),
                                          [](const eng::GameObject* b) { return b && b->activeSelf(); }));
}

// The tests run in this order because each guards the next: a null entry, then an inactive ball,
// then one without a body, are passed over before the body is asked whether it sleeps.
int AwakeBalls(const game::MainManager& mm) {
    int awake = 0;
    for (const game::Ball* ball : mm.m_ListBall)
        if (ball && ball->gameObject().activeSelf() && ball->m_Rb && !ball->m_Rb->IsSleeping()) ++awake;
    return awake;
}

// What one row of the table runs.
struct Case {
    int balls = 0;      // dropped at the start
    int autoLevel = 0;  // automatic fire
    bool topUp = false; // keep `balls` in play
};

// Drops balls over the field, where the runner's prefill puts them but higher, so that
// they land on the pile rather than inside it.
class TopUp {
public:
    TopUp(game::MainManager& mm, int target, int perStep) : mm_(mm), target_(target), perStep_(perStep) {}
    // Drops at most perStep_ balls per call, so a large gap closes over several steps: with a
    // target of 300, 290 in play and 6 per step, it drops 6 now and 4 next time. More balls than
    // the target make `missing` negative and the loop does nothing. A refused drop ends this
    // step's attempt; the next step counts afresh.
    void AfterStep() {
        const int missing = std::min(target_ - BallsInPlay(mm_), perStep_);
        for (int i = 0; i < missing; ++i)
            if (!mm_.InstantBall(x_(random_), y_(random_), z_(random_), game::Ball::TYPE::Blue)) return;
    }

private:
    game::MainManager& mm_;
    int target_;
    int perStep_;
    // The fixed seed restarts the same random sequence in every run, so rounds of one case don't
    // differ by the numbers drawn.
    std::minstd_rand random_{12345};
    std::uniform_real_distribution<float> x_{-2.6f, 2.6f};
    std::uniform_real_distribution<float> y_{1.6f, 2.2f};
    std::uniform_real_distribution<float> z_{-1.3f, 0.7f};
};

// Times just the call itself on a steady clock, which clock adjustments can't move backwards.
// Anything that should stay out of the figures has to happen outside `step`.
template <class StepFn>
double Timed(StepFn step) {
    const auto start = Clock::now();
    step();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The machine loaded as the headless runner loads it, with the runner's stand-in for
// the controller driving it, and the bare world that shadows it.
class MachineRun {
public:
    // Leaves mm_ null on every failure, which is what ok() reports. The loader is installed on the
    // engine before LoadScene, and its result is checked before the controller is looked up.
    // `options` is kept by reference and must outlive the run, while `c` is read only here.
    MachineRun(const MachineBenchOptions& options, const Case& c) : o_(options) {
        eng::RunSettings::Reset();
        eng::EventTally::Reset();
        eng::SceneLoader::Install(engine_);
        engine_.LoadScene(o_.scene);
        if (!eng::SceneLoader::LastInstalledLoad().ok) {
            std::fprintf(stderr, "machine bench: %s\n", eng::SceneLoader::LastInstalledLoad().message().c_str());
            return;
        }
        mm_ = demo::MachineParts::FindController(engine_.scene());
        if (!mm_) {
            std::fprintf(stderr, "machine bench: the scene has no controller to stand in for\n");
            return;
        }
        auto& harness = engine_.scene().CreateObject("MachineHarness").AddComponent<demo::MachineHarness>();
        // The settings are filled in before Bind hands the controller to the harness.
        harness.settings.prefill = c.balls;
        harness.settings.autoLevel = c.autoLevel;
        // The game runs no pass-through watch; the bench times one beside the step instead.
        harness.settings.watchPasses = false;
        if (!harness.Bind(*mm_)) mm_ = nullptr;
        else if (c.topUp) topUp_.emplace(*mm_, c.balls, o_.dropsPerStep);
    }

    bool ok() const { return mm_ != nullptr; }

    // Call only when ok() holds, since mm_ is dereferenced without a check. The bare world is made
    // after the settling steps, so it copies the settled bodies and has nothing to replay from
    // before.
    RunResult Measure() {
        RunResult result;
        for (int i = 0; i < o_.settleSteps; ++i) MachineStep();
        std::optional<MachineBareWorld> bare;
        if (o_.bare) bare.emplace(engine_.physics(), o_.engineSurfaces);
        // The runner watches for balls passing through walls: a diagnostic, not the game,
        // so it is timed on its own, to tell what the runner's figures pay for it.
        demo::MachineStats watchStats;
        demo::PassWatch watch(watchStats, engine_.physics(), mm_->m_pBallPrefab[0]->layer());
        const auto dt = static_cast<float>(engine_.fixedDeltaTime());
        // The order matters: the engine step and the watch are timed apart, then the top-up and
        // Follow run outside both timings. Follow comes last, after the drops of this step, and is
        // called once per engine step so that the queue holds one entry for each.
        auto step = [&](Side& side) {
            side.wall += Timed([this] { engine_.StepFrame(); });
            side.watch += Timed([&] { watch.Watch(mm_->m_ListBallObj, dt); });
            if (topUp_) topUp_->AfterStep();
            if (bare) bare->Follow();
        };
        Side warmUp;
        // Here the bare world steps right after each machine step, so its queue is empty again
        // when the measured chunks begin. The times gathered in warmUp are thrown away.
        for (int i = 0; i < o_.warmUpSteps; ++i) {
            step(warmUp);
            if (bare) bare->Step();
        }
        result.machine.ballsAtStart = BallsInPlay(*mm_);
        result.bare.ballsAtStart = bare ? bare->ballsInWorld() : 0;
        // The last chunk takes what is left: 130 steps in chunks of 60 run as 60, 60 and 10.
        for (int done = 0; done < o_.measuredSteps; done += o_.chunkSteps) {
            const int chunk = std::min(o_.chunkSteps, o_.measuredSteps - done);
            Side machineChunk;
            // Taken before the chunk's first engine step, because the bare world has to start from
            // the state the machine started from, not the one it ended in.
            if (bare && o_.resync) bare->Snapshot();
            for (int i = 0; i < chunk; ++i) step(machineChunk);
            result.machine.wall += machineChunk.wall;
            result.machine.watch += machineChunk.watch;
            // Without a bare world there is no ratio to record, and the table later shows dashes
            // for the overhead.
            if (!bare) continue;
            double bareChunk = 0.0;
            bare->Sync();
            // Runs exactly as many steps as were queued above, which empties the queue for the
            // next chunk. Sync stays outside the timed call.
            for (int i = 0; i < chunk; ++i) bareChunk += Timed([&] { bare->Step(); });
            result.bare.wall += bareChunk;
            // Guards the division. Both ratio lists grow together, so they always have the same
            // length. A machine chunk of 0.12 s against 0.10 s bare gives 1.2, an overhead of 20%.
            if (bareChunk > 0.0) {
                result.chunkRatios.push_back(machineChunk.wall / bareChunk);
                result.watchedRatios.push_back((machineChunk.wall + machineChunk.watch) / bareChunk);
            }
            // Sampled once at the end of each chunk, when both worlds have done the same number of
            // steps; Main divides the sums by the number of chunks.
            result.engineLoad += bare->engineLoad();
            result.bareLoad += bare->bareLoad();
        }
        result.machine.ballsAtEnd = BallsInPlay(*mm_);
        result.machine.awakeAtEnd = AwakeBalls(*mm_);
        if (bare) {
            result.bare.ballsAtEnd = bare->ballsInWorld();
            result.bare.awakeAtEnd = bare->awakeBalls();
            result.rebuiltShapes = bare->rebuiltShapes();
            result.redropped = bare->redroppedBalls();
        }
        result.ok = true;
        return result;
    }

private:
    void MachineStep() {
        engine_.StepFrame();
        if (topUp_) topUp_->AfterStep();
    }

    const MachineBenchOptions& o_;
    eng::Engine engine_;
    // Points into the scene owned by engine_; null means the set-up failed.
    game::MainManager* mm_ = nullptr;
    std::optional<TopUp> topUp_;
};

// Builds and destroys a whole engine per call, so no ball or body carries over from one round to
// the next.
RunResult RunOnce(const MachineBenchOptions& o, const Case& c) {
    MachineRun run(o, c);
    return run.ok() ? run.Measure() : RunResult{};
}

// Accepts whole numbers from 0 to 1000000. Trailing characters are refused, as in "12x", and a
// number too big for long is clamped by strtol and then fails the range test. `out` is untouched
// on failure.
bool ParseInt(const std::string& text, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < 0 || v > 1000000) return false;
    out = static_cast<int>(v);
    return true;
}

// "none" succeeds with an empty list, whereas an empty text fails. "0,300" gives two rows; "1,,2"
// is refused because the empty item is not a number. On failure `out` may hold the items read so
// far.
bool ParseList(const std::string& text, std::vector<int>& out) {
    out.clear();
    if (text == "none") return true;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        int v = 0;
        if (!ParseInt(item, v)) return false;
        out.push_back(v);
    }
    return !out.empty();
}

// Null when the words do not make options; `error` says why.
std::optional<MachineBenchOptions> Parse(const std::vector<std::string>& args, std::string& error) {
    MachineBenchOptions o;
    struct Number {
        const char* flag;
        int* value;
        int least;
    };
    // Each entry points into the local `o`, so a parsed number lands directly in the options;
    // `least` is the smallest value accepted.
    const Number numbers[] = {
        {"--rounds", &o.rounds, 1},         {"--settle", &o.settleSteps, 0}, {"--warm-up", &o.warmUpSteps, 0},
        {"--steps", &o.measuredSteps, 1},   {"--chunk", &o.chunkSteps, 1},   {"--drops", &o.dropsPerStep, 1},
        {"--play-level", &o.playLevel, 0},  {"--play-balls", &o.playBalls, 0},
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--no-bare" || a == "--no-top-up") {
            (a == "--no-bare" ? o.bare : o.topUp) = false;
            continue;
        }
        if (a == "--verbose") {
            o.verbose = true;
            continue;
        }
        if (a == "--bullet-surfaces" || a == "--free-bare") {
            (a == "--bullet-surfaces" ? o.engineSurfaces : o.resync) = false;
            continue;
        }
        // The flags without a value are dealt with above, so any word reaching this point needs
        // one after it. An unknown word at the very end therefore gets this same message.
        if (i + 1 >= args.size()) {
            error = "unknown option or missing value: " + a;
            return std::nullopt;
        }
        const std::string& value = args[++i];
        if (a == "--scene") {
            o.scene = value;
            continue;
        }
        if (a == "--balls") {
            if (!ParseList(value, o.balls)) {
                error = "--balls wants counts separated by commas, or none, got " + value;
                return std::nullopt;
            }
            continue;
        }
        const auto* n = std::find_if(std::begin(numbers), std::end(numbers),
                                     [&a](const Number& candidate) { return a == candidate.flag; });
        // The end test must come first, as the other two dereference n. ParseInt stores the value
        // before it is compared with `least`: "--rounds 0" is written and then refused, which does
        // no harm because the options are dropped.
        if (n == std::end(numbers) || !ParseInt(value, *n->value) || *n->value < n->least) {
            error = "bad option: " + a + " " + value;
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace

std::string MachineBench::Usage() {
    return "ballpusher_bench machine [--balls 0,300,800,1200|none] [--rounds 3] [--settle 480] [--warm-up 60]\n"
           "                         [--steps 600] [--chunk 60] [--scene machine] [--no-bare]\n"
           "                         [--no-top-up] [--drops 6] [--play-level 7] [--play-balls 300] [--verbose]\n"
           "                         [--bullet-surfaces] [--free-bare]\n"
           "  Rows: balls kept in play (each one that leaves is dropped again), then normal play:\n"
           "  automatic fire at --play-level onto a field that starts with --play-balls.\n";
}

// Returns 2 for bad arguments, 1 when a run fails or shared shapes were rebuilt, and 0 otherwise.
int MachineBench::Main(const std::vector<std::string>& args) {
    std::string error;
    const std::optional<MachineBenchOptions> parsed = Parse(args, error);
    if (!parsed) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), Usage().c_str());
        return 2;
    }
    const MachineBenchOptions& o = *parsed;
    eng::Log::SetVerbose(false);
    // Done once, ahead of the first scene load in RunOnce.
    demo::SimRunner::RegisterAllComponents();
    const double dt = eng::PhysicsSettings{}.stepLength;
    std::printf("machine scene %s: settle %d steps, warm-up %d, then %d steps in chunks of %d, machine and bare\n"
                "alternating; rounds %d; bare surfaces %s; bare %s\n"
                "x real time = simulated s / wall s, best round; overhead = machine / bare time of the same\n"
                "chunk - 1, median and quartiles over every chunk of every round\n",
                o.scene.c_str(), o.settleSteps, o.warmUpSteps, o.measuredSteps, o.chunkSteps, o.rounds,
                o.engineSurfaces ? "combined as the engine's" : "Bullet's product",
                o.resync ? "starting each chunk from the machine's bodies" : "running free");
    std::printf("%6s | %9s | %9s | %9s | %8s | %13s | %8s | %19s | %9s\n", "balls", "machine", "+ watch", "bare",
                "overhead", "quartiles", "+ watch", "in play start/end", "awake");
    std::printf("%6s | %9s | %9s | %9s | %8s | %13s | %8s | %19s | %9s\n", "", "", "", "Bullet", "", "", "",
                "machine, bare", "at end");
    int status = 0;
    // Rounds up to match the loop in Measure: 600 steps by 60 make 10 chunks, 130 make 3.
    const int chunks = std::max(1, (o.measuredSteps + o.chunkSteps - 1) / o.chunkSteps);
    std::vector<Case> cases;
    for (int balls : o.balls) cases.push_back({balls, 0, o.topUp});
    // The play row is not topped up, so its ball count is free to change; a level of 0 leaves the
    // row out.
    if (o.playLevel > 0) cases.push_back({o.playBalls, o.playLevel, false});
    for (const Case& c : cases) {
        Side machine, bare;
        double bestMachine = 0.0, bestWatched = 0.0, bestBare = 0.0;
        int rebuilt = 0;
        std::vector<double> ratios, watchedRatios;
        for (int r = 0; r < o.rounds; ++r) {
            const RunResult run = RunOnce(o, c);
            // Gives up on the whole table; rows already printed stand.
            if (!run.ok) return 1;
            // Ratios are pooled over all rounds, unlike the speeds, of which only the best round
            // is kept.
            ratios.insert(ratios.end(), run.chunkRatios.begin(), run.chunkRatios.end());
            watchedRatios.insert(watchedRatios.end(), run.watchedRatios.begin(), run.watchedRatios.end());
            const double m = run.machine.realTimes(o.measuredSteps, dt);
            const double u = o.measuredSteps * dt / (run.machine.wall + run.machine.watch);
            const double b = run.bare.realTimes(o.measuredSteps, dt);
            if (o.verbose)
                std::printf("  round %d: %.2fx / %.2fx / %.2fx, pairs %d/%d, manifolds %d/%d, contacts %d/%d, bare "
                            "re-dropped %d\n",
                            r + 1, m, u, b, run.engineLoad.pairs / chunks, run.bareLoad.pairs / chunks,
                            run.engineLoad.manifolds / chunks, run.bareLoad.manifolds / chunks,
                            run.engineLoad.contacts / chunks, run.bareLoad.contacts / chunks, run.redropped);
            // The ball counts are kept with the speed they belong to. Machine and bare are chosen
            // separately, so the two halves of a row can come from different rounds.
            if (m > bestMachine) {
                bestMachine = m;
                machine = run.machine;
            }
            bestWatched = std::max(bestWatched, u);
            if (b > bestBare) {
                bestBare = b;
                bare = run.bare;
            }
            rebuilt = std::max(rebuilt, run.rebuiltShapes);
        }
        char inPlay[64], awake[32], overhead[16] = "-", quartiles[32] = "-", watchedOverhead[16] = "-";
        std::snprintf(inPlay, sizeof inPlay, "%d/%d, %d/%d", machine.ballsAtStart, machine.ballsAtEnd,
                      bare.ballsAtStart, bare.ballsAtEnd);
        std::snprintf(awake, sizeof awake, "%d/%d", machine.awakeAtEnd, bare.awakeAtEnd);
        // Stays on the dashes when no chunk had a bare time. A median ratio of 1.25 prints as
        // 25.0%, and one below 1 as a negative overhead.
        if (!ratios.empty()) {
            const Spread plain = SpreadOf(ratios);
            const Spread watched = SpreadOf(watchedRatios);
            std::snprintf(overhead, sizeof overhead, "%.1f%%", 100.0 * (plain.median - 1.0));
            std::snprintf(quartiles, sizeof quartiles, "%.1f..%.1f%%", 100.0 * (plain.q1 - 1.0),
                          100.0 * (plain.q3 - 1.0));
            std::snprintf(watchedOverhead, sizeof watchedOverhead, "%.1f%%", 100.0 * (watched.median - 1.0));
        }
        const std::string label = c.autoLevel > 0 ? "auto " + std::to_string(c.autoLevel) : std::to_string(c.balls);
        std::printf("%6s | %8.2fx | %8.2fx | %8.2fx | %8s | %13s | %8s | %19s | %9s\n", label.c_str(), bestMachine,
                    bestWatched, bestBare, overhead, quartiles, watchedOverhead, inPlay, awake);
        // The row is still printed and later cases still run, but the exit status tells a script
        // that a figure is void.
        if (rebuilt > 0) {
            std::printf("       (the engine rebuilt %d shapes the bare world shared: its figure is not sound)\n",
                        rebuilt);
            status = 1;
        }
        // Pushes each finished row out at once, since a case can take long and output to a pipe
        // would otherwise sit in the buffer.
        std::fflush(stdout);
    }
    return status;
}

}  // namespace bench
