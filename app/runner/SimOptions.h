#pragma once
// Command line of the headless runner.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace demo {

struct SimTap {
    double time = 0.0;  // simulated seconds
    float x = 0.0f;     // screen pixels from the left
    float y = 0.0f;     // screen pixels from the bottom
};

struct SimOptions {
    std::string scene = "demo";  // a name under the scene folder, or a file path
    double seconds = 10.0;       // simulated
    std::vector<SimTap> taps;    // in time order
    std::optional<int> autoLevel;
    // Machine scenes: who drives the machine. "harness" stands in for the game's
    // controller until it runs the machine itself; "game" wakes the scene's controller.
    std::string controller = "harness";
    std::string debugSource;  // JPC, SJPC, SJPCStep2 or EXJPC
    int trials = 0;           // debug-source balls, one at a time into a quiet machine
    int prefill = 0;          // balls dropped over the field at the start
    std::vector<int32_t> closedWalls;  // machine scenes: chance walls closed at the start (0 to 17)
    bool probe = false;       // trials drop their ball at probeAt
    float probeAt[3] = {0.0f, 0.0f, 0.0f};
    std::string dataDir;
    uint64_t seed = 1;
    bool verbose = false;
    bool trace = false;  // machine scenes: print each debug-source ball's path
    bool noLottery = false;  // machine scenes: keep the way into the lottery closed
    bool json = false;
    // The game scene: watch every step for broken rules (on unless --no-referee).
    bool noReferee = false;
    bool help = false;
    // Runs the machine scene under the harness and the game scene under its own
    // controller for the same seconds, seed and automatic fire, and reports their
    // steps per wall second side by side (the --scene option is not used).
    bool compare = false;

    struct Parsed;
    // Reads argv (argv[0] is skipped). On a bad option `error` says which and why.
    static Parsed Parse(int argc, const char* const* argv);
    static std::string Usage();
};

struct SimOptions::Parsed {
    SimOptions options;
    std::string error;
    bool ok() const { return error.empty(); }
};

}  // namespace demo
