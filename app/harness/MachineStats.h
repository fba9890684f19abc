#pragma once
// What a run of the machine counted: zone entries, what was shot and paid, the
// chances and their results, debug-source trials, and the balls that got stuck or
// left the machine where no zone expects them.
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace demo {

struct TrialRecord {
    std::string hole;      // result tag, empty when the ball never reached one
    std::string holeName;  // zone object name, e.g. "JPC_Keep_7"
    double seconds = 0.0;  // from the ball's appearance to the result
    std::string wheel;         // the wheel whose hole took it
    double secondsOnWheel = -1.0;  // from reaching that wheel to the result; < 0 when unknown
    double turns = 0.0;        // how far it went round that wheel's axis before it dropped
    double restSeconds = -1.0; // probes: from the drop until it came to rest for good; < 0 never
};

struct StuckRecord {
    double time = 0.0;     // simulated seconds when it was found
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

struct PassRecord {
    float x = 0.0f, y = 0.0f, z = 0.0f;  // where the ball's centre crossed the surface
    float speed = 0.0f;
    std::string object;                  // what it went through
};

struct MachineStats {
    std::map<std::string, int64_t> zones;        // entries by zone tag
    std::map<std::string, int64_t> zonesByName;  // entries into result holes by zone name
    int64_t shots = 0;          // balls taken from the pool by the shooter
    int64_t paid = 0;           // balls paid into the pool by the get areas
    int64_t chanceWinValue = 0; // chance results counted at their value, colour included
    int64_t pendingDropped = 0; // pending coloured balls put onto the field
    int64_t chances = 0;        // jackpot chances started
    int64_t chancesLost = 0;    // chance balls that never reached a result hole
    std::map<std::string, int64_t> chanceResults;  // by result tag
    int64_t escaped = 0;        // balls that fell out of the machine into the catch-all
    int64_t stuck = 0;          // balls still for more than a minute outside a result hole
    std::vector<StuckRecord> stuckAt;  // the first few
    int64_t passed = 0;         // times a ball went through a wall, a wheel or the pusher
    std::vector<PassRecord> passedAt;  // the first few
    std::vector<std::vector<StuckRecord>> escapedPaths;  // the last looks at the first few escaped balls
    // The field at the pusher's front dead points: looks, balls seen, balls at rest,
    // and the sum of the resting fraction over the looks that saw any ball.
    int64_t deadPoints = 0;
    int64_t deadPointBalls = 0;
    int64_t deadPointResting = 0;
    int64_t deadPointsWithBalls = 0;
    double deadPointFractionSum = 0.0;
    double longestFieldRest = 0.0;  // seconds a ball lay still on the field, the longest seen
    std::map<std::string, int64_t> fieldZones;  // entries into the get and lost areas by zone name
    double maxBallSpeed = 0.0;  // units per second, over the run
    int64_t peakBallsInPlay = 0;
    int64_t ballsInPlay = 0;
    // Debug-source trials.
    std::string trialSource;
    int trials = 0;
    int reached = 0;
    std::vector<TrialRecord> trialRecords;
    uint64_t eventHash = 0;     // over the ordered ball events: step, ball, event, zone
    int64_t eventCount = 0;

    nlohmann::json ToJson() const;

private:
    // Debug trials by the wheel whose hole took the ball: time on it and turns round it.
    nlohmann::json WheelsJson() const;
    // Probes: how soon a dropped ball came to rest.
    nlohmann::json RestJson() const;
};

}  // namespace demo
