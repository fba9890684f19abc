// Headless runner: loads a scene, runs it for a number of simulated seconds as
// fast as the CPU allows and prints what happened.
#include <cstdio>

#include "app/demo/SimOptions.h"
#include "app/demo/SimRunner.h"

namespace {
constexpr int kBadOption = 2;
constexpr int kSceneFailed = 3;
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
    const demo::SimReport report = demo::SimRunner::Run(parsed.options);
    if (!report.ok) {
        // The loader has logged each problem already.
        std::fprintf(stderr, "ballpusher-sim: scene file %s did not load\n", report.scene.c_str());
        return kSceneFailed;
    }
    if (parsed.options.json) std::printf("%s\n", report.ToJson().dump(2).c_str());
    else std::fputs(report.ToText().c_str(), stdout);
    return 0;
}
