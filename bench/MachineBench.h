#pragma once
// The whole machine scene with its game components running (pusher, wheels, lift,
// movers, balls with their zones and extra gravity, driven by the runner's stand-in
// for the controller) against a bare Bullet world holding the same bodies and doing
// the same things, for a few counts of balls dropped on the field. The two are stepped
// in alternating chunks in one process, so that both see the same machine load.
#include <string>
#include <vector>

namespace bench {

struct MachineBenchOptions {
    std::string scene = "machine";  // a scene name or path
    std::vector<int> balls{0, 300, 800, 1200};  // balls dropped on the field per run
    // Each ball that leaves play is dropped again over the field (a few a step), so that
    // the count holds through the run; the field alone holds far fewer than 1200.
    bool topUp = true;
    int dropsPerStep = 6;
    // A last row in normal play: automatic fire at this level (0: no such row) onto a
    // field that starts with playBalls and finds its own level.
    int playLevel = 7;
    int playBalls = 300;
    int rounds = 3;          // runs per count; the best of each side is reported
    int settleSteps = 480;   // fixed steps for the dropped balls to land and settle
    int warmUpSteps = 60;    // steps both sides run untimed after the copy
    int measuredSteps = 600;
    int chunkSteps = 60;     // steps one side runs before the other takes over
    bool bare = true;        // false: the machine alone (for a profiler)
    // The bare world's contacts combine surfaces through the engine's callback (friction
    // that holds below a sliding speed, then slips), the same physics as the machine's;
    // false: Bullet's own product of one friction per object.
    bool engineSurfaces = true;
    // The bare world starts each chunk from the machine's bodies as they stood before the
    // machine ran that chunk, so both do the same work; false: it runs free from the copy
    // and drifts to a pile of its own.
    bool resync = true;
    bool verbose = false;    // every round, with the narrowphase load of both sides
};

class MachineBench {
public:
    // `args` are the words after the mode's name; prints the table, returns the exit code.
    static int Main(const std::vector<std::string>& args);
    static std::string Usage();
};

}  // namespace bench
