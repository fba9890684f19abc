// Headless runner: loads a scene, runs it for a number of simulated seconds as
// fast as the CPU allows and prints what happened.
#include <cstdio>

#include "app/SaveFolder.h"
#include "app/runner/SimOptions.h"
#include "engine/Application.h"
#include "app/runner/SimRunner.h"

namespace {
constexpr int kBadOption = 2;
constexpr int kSceneFailed = 3;
constexpr int kRefereeObjected = 4;
}  // namespace

int main(int argc, char** argv) {
    const demo::SimOptions::Parsed parsed = demo::SimOptions::Parse(argc, argv);
    if (!parsed.ok()) {
        std::fprintf(stderr, "ballpusher-sim: %s\n", parsed.error.c_str());
        return kBadOption;
    }
    if (parsed.options.help) {
        std::fputs(demo::SimOptions::Usage().c_str(), stdout);
        return 0;
    }
    if (parsed.options.compare) {
        const nlohmann::json figures = demo::SimRunner::Compare(parsed.options);
        if (parsed.options.json) {
            std::printf("%s\n", figures.dump(2).c_str());
        } else {
            for (const char* key : {"machine_harness", "game_controller"}) {
                const nlohmann::json& f = figures[key];
                std::printf("%-16s %s: %.0f steps per wall second (%llu steps in %.2f s, %lld balls in play)\n", key,
                            f.value("scene", std::string("?")).c_str(), f.value("steps_per_wall_second", 0.0),
                            f.value("steps", 0ULL), f.value("wall_seconds", 0.0), f.value("balls_in_play", 0LL));
            }
            std::printf("game/machine     %.3f\n", figures.value("game_over_machine", 0.0));
        }
        return 0;
    }
    // A game played headless saves as the game does: one copy per data folder.
    eng::DataFolderLock lock;
    if (!parsed.options.dataDir.empty()) eng::Application::SetPersistentDataPath(parsed.options.dataDir);
    if (demo::SaveFolder::UsedBy(parsed.options.scene))
        if (const int refused = demo::SaveFolder::Claim(lock, "ballpusher-sim")) return refused;
    const demo::SimReport report = demo::SimRunner::Run(parsed.options);
    if (!report.ok) {
        // The loader has logged each problem already.
        std::fprintf(stderr, "ballpusher-sim: scene file %s did not load\n", report.scene.c_str());
        return kSceneFailed;
    }
    if (parsed.options.json) std::printf("%s\n", report.ToJson().dump(2).c_str());
    else std::fputs(report.ToText().c_str(), stdout);
    return report.violations > 0 ? kRefereeObjected : 0;
}
