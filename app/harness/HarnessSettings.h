#pragma once
// How the headless runner drives the machine while the game's controller does not
// run it: fire rate, debug-source trials, how long a chance result stays.
#include <cstdint>
#include <string>
#include <vector>

namespace demo {

struct HarnessSettings {
    int autoLevel = 0;                // 0 (off) to 7, the controller's automatic fire levels
    std::string debugSource;          // "JPC", "SJPC", "SJPCStep2" or "EXJPC"; empty for none
    int trials = 0;                   // debug-source balls to fire, one at a time
    double trialTimeout = 240.0;      // seconds a trial ball may take to reach a result hole: a carried ride of the slowest wheels takes over a minute, two of them on the way to the EXJP
    double trialGap = 1.0;            // quiet seconds before the next trial ball
    // Up to this many seconds more, drawn from the seed: balls that come at one fixed
    // beat meet a carrier wheel at the same few phases and sample only a few holes.
    double trialGapJitter = 6.0;
    double resultHold = 4.0;          // seconds a chance result is held before the game goes on
    double chanceTimeout = 240.0;     // seconds after which a chance ball counts as lost: the EXJPC rides two slow wheels
    double stuckSeconds = 60.0;       // a ball that moves less than stuckRadius in this time is stuck
    float stuckRadius = 0.15;         // units
    int64_t ballPool = 1000000000;    // the player's pool at the start
    int prefill = 0;                  // balls dropped over the field at the start
    bool wallsFollowResults = true;   // Keep results close their walls, jackpots open them all
    // Chance walls closed at the start (0 is Keep_1's): a player's walls stay closed from
    // one game to the next, and the walls decide what a chance is worth.
    std::vector<int32_t> closedWalls;
    bool lotteryClosed = false;       // the lot block stays shown: the field alone, for tuning it
    uint64_t seed = 1;
    bool trace = false;               // print each trial ball's path to stderr
    // Look for balls passing through solids each step (the report's `passed`): a
    // diagnostic of the runner that the game does not run; a benchmark turns it off.
    bool watchPasses = true;
    // Trials that drop their ball at a point instead of from a debug source: a way to
    // try one part of the machine on its own. Each ends at the timeout.
    bool probe = false;
    float probeX = 0.0f, probeY = 0.0f, probeZ = 0.0f;
};

}  // namespace demo
