/*
 * Turns the counters and records gathered during a run into one JSON report. ToJson writes the run
 * totals first, then adds the trial section, for which WheelsJson and RestJson each go over the
 * trial records again. Nothing here changes the counters, so a report can be made at any point of
 * a run. Ratios with nothing to divide by come out as 0.0 rather than as NaN.
 */
#include "app/harness/MachineStats.h"

#include <algorithm>

namespace demo {

nlohmann::json MachineStats::ToJson() const {
    // return_to_player adds what was paid to the value of the chance results: 100 shots, 60 paid
    // and 20 won in chances give 0.8.
    nlohmann::json out = {
        {"zones", zones},
        {"shots", shots},
        {"paid", paid},
        {"chance_win_value", chanceWinValue},
        {"return_to_player", shots > 0 ? static_cast<double>(paid + chanceWinValue) / static_cast<double>(shots) : 0.0},
        {"pending_dropped", pendingDropped},
        {"chances", chances},
        {"chances_lost", chancesLost},
        {"shots_per_chance", chances > 0 ? static_cast<double>(shots) / static_cast<double>(chances) : 0.0},
        {"chance_results", chanceResults},
        {"escaped", escaped},
        {"stuck", stuck},
        {"max_ball_speed", maxBallSpeed},
        {"peak_balls_in_play", peakBallsInPlay},
        {"event_count", eventCount},
        {"event_hash", eventHash},
    };
    nlohmann::json where = nlohmann::json::array();
    for (const StuckRecord& s : stuckAt) where.push_back({{"t", s.time}, {"pos", {s.x, s.y, s.z}}});
    out["stuck_at"] = where;
    out["passed"] = passed;
    nlohmann::json through = nlohmann::json::array();
    for (const PassRecord& r : passedAt)
        through.push_back({{"pos", {r.x, r.y, r.z}}, {"speed", r.speed}, {"object", r.object}});
    out["passed_at"] = through;
    // Each path is a bare list of positions; the time in its records is left out, unlike in
    // stuck_at.
    nlohmann::json paths = nlohmann::json::array();
    for (const auto& path : escapedPaths) {
        nlohmann::json p = nlohmann::json::array();
        for (const StuckRecord& s : path) p.push_back({s.x, s.y, s.z});
        paths.push_back(p);
    }
    out["escaped_paths"] = paths;
    // The mean weighs each look that saw a ball equally, the pooled fraction weighs each ball. One
    // look with 1 of 2 balls at rest and another with 0 of 8 give a mean of 0.25 but a pooled 0.1.
    out["field_rest"] = {
        {"dead_points", deadPoints},
        {"balls_mean", deadPoints > 0 ? static_cast<double>(deadPointBalls) / static_cast<double>(deadPoints) : 0.0},
        {"resting_fraction_mean",
         deadPointsWithBalls > 0 ? deadPointFractionSum / static_cast<double>(deadPointsWithBalls) : 0.0},
        {"resting_fraction_pooled",
         deadPointBalls > 0 ? static_cast<double>(deadPointResting) / static_cast<double>(deadPointBalls) : 0.0},
        {"longest_rest_seconds", longestFieldRest},
    };
    out["field_zones"] = fieldZones;
    // These keys exist only when a trial source is set, so a reader of the report must not count
    // on them.
    if (!trialSource.empty()) {
        std::map<std::string, int64_t> holes, names;
        nlohmann::json lost = nlohmann::json::array();
        double longest = 0.0, total = 0.0;
        for (const TrialRecord& t : trialRecords) {
            if (t.hole.empty()) {
                // Without a hole the zone name is listed as lost, for the first 20 such trials,
                // and the record stays out of the hole counts and times.
                if (lost.size() < 20) lost.push_back(t.holeName);
                continue;
            }
            ++holes[t.hole];
            ++names[t.holeName];
            longest = std::max(longest, t.seconds);
            total += t.seconds;
        }
        out["debug_source"] = trialSource;
        out["trials"] = trials;
        out["reached"] = reached;
        out["holes"] = holes;
        out["holes_by_name"] = names;
        out["lost"] = lost;
        // The total covers the records that have a hole, so the mean holds only while reached
        // counts those same records.
        out["seconds_to_result_mean"] = reached > 0 ? total / reached : 0.0;
        out["seconds_to_result_max"] = longest;
        out["by_wheel"] = WheelsJson();
        out["rest"] = RestJson();
    }
    return out;
}

nlohmann::json MachineStats::WheelsJson() const {
    struct Sum {
        int64_t results = 0, timed = 0;
        double seconds = 0.0, longest = 0.0, shortest = 1e9, turns = 0.0, fewestTurns = 1e9;
    };
    // An entry is created only together with its first result, so results is at least 1 and the
    // mean of turns needs no zero check.
    std::map<std::string, Sum> sums;
    for (const TrialRecord& t : trialRecords) {
        if (t.hole.empty() || t.wheel.empty()) continue;
        Sum& s = sums[t.wheel];
        ++s.results;
        s.turns += t.turns;
        s.fewestTurns = std::min(s.fewestTurns, t.turns);
        // An unknown time still counts towards results and turns, but not towards the times: 4, -1
        // and 6 seconds give 3 results and a mean of 5 over 2 timed ones.
        if (t.secondsOnWheel < 0.0) continue;
        ++s.timed;
        s.seconds += t.secondsOnWheel;
        s.longest = std::max(s.longest, t.secondsOnWheel);
        s.shortest = std::min(s.shortest, t.secondsOnWheel);
    }
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [wheel, s] : sums)
        out[wheel] = {{"results", s.results},
                      {"seconds_on_wheel_mean", s.timed > 0 ? s.seconds / static_cast<double>(s.timed) : 0.0},
                      {"seconds_on_wheel_min", s.timed > 0 ? s.shortest : 0.0},
                      {"seconds_on_wheel_max", s.longest},
                      {"turns_mean", s.turns / static_cast<double>(s.results)},
                      {"turns_min", s.fewestTurns}};
    return out;
}

nlohmann::json MachineStats::RestJson() const {
    int64_t rested = 0, probes = 0;
    double total = 0.0, longest = 0.0;
    for (const TrialRecord& t : trialRecords) {
        // The source is the same for the whole run, so any other source ends the loop at once and
        // leaves all four values at zero.
        if (trialSource != "probe") break;
        ++probes;
        // A ball that never came to rest raises probes but not rested, and so does not pull the
        // mean down.
        if (t.restSeconds < 0.0) continue;
        ++rested;
        total += t.restSeconds;
        longest = std::max(longest, t.restSeconds);
    }
    return {{"probes", probes}, {"rested", rested}, {"seconds_to_rest_mean", rested > 0 ? total / rested : 0.0},
            {"seconds_to_rest_max", longest}};
}

}  // namespace demo
