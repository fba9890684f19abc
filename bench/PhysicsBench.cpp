// One fixed step of a ball-pusher field (a kinematic pusher, a turning holed disc, a
// zone and 300, 600 or 1200 balls of radius 0.1) through our physics layer and through
// a bare Bullet world holding the same bodies with the same settings, side by side, as
// simulated seconds per wall-clock second on one core.
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/BareBulletWorld.h"
#include "bench/BenchField.h"
#include "bench/EngineBenchWorld.h"
#include "bench/MachineBench.h"
#include "bench/SaveBench.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kWarmUpSteps = 180;  // the pile settles for 3 s first
constexpr int kMeasuredSteps = 600;

struct Measure {
    double realTimes = 0.0;  // simulated seconds per wall second
    int awake = 0;           // balls awake at the end
    int lost = 0;            // balls that left the field
};

template <class World, class StepFn>
Measure Time(World& world, StepFn step) {
    for (int i = 0; i < kWarmUpSteps; ++i) step(i);
    const auto start = std::chrono::steady_clock::now();
    for (int i = kWarmUpSteps; i < kWarmUpSteps + kMeasuredSteps; ++i) step(i);
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    return {kMeasuredSteps * static_cast<double>(kStep) / wall.count(), world.awakeBalls(), world.lostBalls()};
}

Measure Bare(const bench::BenchField& field) {
    bench::BareBulletWorld world(field, eng::PhysicsSettings{});
    // Our engine counts the step before moving, so step i of ours stands at time i + 1.
    return Time(world, [&](int i) { world.Step(static_cast<float>(i + 1) * kStep, kStep); });
}

Measure Ours(const bench::BenchField& field) {
    bench::EngineBenchWorld world(field);
    return Time(world, [&](int) { world.Step(); });
}

// Stays on the core it started on: no migrations between measurements.
void PinToOneCore() {
    const int cpu = sched_getcpu();
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu < 0 ? 0 : cpu, &set);
    if (sched_setaffinity(0, sizeof(set), &set) != 0) std::puts("(could not pin to one core)");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "machine") return bench::MachineBench::Main({argv + 2, argv + argc});
    if (argc > 1 && std::string(argv[1]) == "save") return bench::SaveBench::Main({argv + 2, argv + argc});
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;  // best of this many
    PinToOneCore();
    std::printf("physics step, %d steps after %d warm-up, best of %d; x real time = simulated s / wall s\n",
                kMeasuredSteps, kWarmUpSteps, rounds);
    std::printf("%6s | %12s | %12s | %8s | %15s | %s\n", "balls", "bare Bullet", "our layer", "overhead",
                "awake bare/ours", "lost bare/ours");
    for (int balls : {300, 600, 1200}) {
        const bench::BenchField field = bench::BenchField::Make(balls);
        Measure bare, ours;
        for (int r = 0; r < rounds; ++r) {
            const Measure b = Bare(field);
            const Measure o = Ours(field);
            if (b.realTimes > bare.realTimes) bare = b;
            if (o.realTimes > ours.realTimes) ours = o;
        }
        std::printf("%6d | %11.2fx | %11.2fx | %7.1f%% | %15s | %s\n", balls, bare.realTimes, ours.realTimes,
                    100.0 * (bare.realTimes / ours.realTimes - 1.0),
                    (std::to_string(bare.awake) + "/" + std::to_string(ours.awake)).c_str(),
                    (std::to_string(bare.lost) + "/" + std::to_string(ours.lost)).c_str());
    }
    return 0;
}
