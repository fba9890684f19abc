// One fixed step of a ball-pusher field (a kinematic pusher, a turning holed disc, a
// zone and 300, 600 or 1200 balls of radius 0.1) through our physics layer and through
// a bare Bullet world holding the same bodies with the same settings, side by side, as
// simulated seconds per wall-clock second on one core.
#include <sched.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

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

std::string Usage() {
    return "usage: ballpusher_bench [ROUNDS]            our physics layer against bare Bullet (best of ROUNDS, 5)\n"
           "       ballpusher_bench save [ROUNDS [DIR]] frame waits of the periodic save (50 rounds, a scratch DIR)\n"
           "       ballpusher_bench machine [OPTIONS]   the machine against bare Bullet:\n" +
           bench::MachineBench::Usage() + "       ballpusher_bench --help              this text\n";
}

bool IsHelp(const std::string& a) { return a == "--help" || a == "-h"; }

// A count of rounds, or nothing when the word is not one.
std::optional<int> Rounds(const std::string& word) {
    int n = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), n);
    if (ec != std::errc() || end != word.data() + word.size() || n < 1) return std::nullopt;
    return n;
}

int BadUsage(const std::string& why) {
    std::fprintf(stderr, "ballpusher_bench: %s\n%s", why.c_str(), Usage().c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (std::any_of(args.begin(), args.end(), IsHelp)) {
        std::fputs(Usage().c_str(), stdout);
        return 0;
    }
    const std::vector<std::string> rest(args.empty() ? args.end() : args.begin() + 1, args.end());
    if (!args.empty() && args[0] == "machine") return bench::MachineBench::Main(rest);
    if (!args.empty() && args[0] == "save") {
        if (!rest.empty() && !Rounds(rest[0])) return BadUsage("save: ROUNDS must be a whole number above 0, got '" + rest[0] + "'");
        if (rest.size() > 2) return BadUsage("save: too many words");
        return bench::SaveBench::Main(rest);
    }
    if (args.size() > 1) return BadUsage("too many words");
    const std::optional<int> parsedRounds = args.empty() ? std::optional<int>(5) : Rounds(args[0]);
    if (!parsedRounds) return BadUsage("unknown option or bad round count '" + args[0] + "'");
    const int rounds = *parsedRounds;  // best of this many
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
