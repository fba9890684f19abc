#include "app/harness/MachineStats.h"

#include <algorithm>

namespace demo {

nlohmann::json MachineStats::ToJson() const {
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
    nlohmann::json paths = nlohmann::json::array();
    for (const auto& path : escapedPaths) {
        nlohmann::json p = nlohmann::json::array();
        for (const StuckRecord& s : path) p.push_back({s.x, s.y, s.z});
        paths.push_back(p);
    }
    out["escaped_paths"] = paths;
    if (!trialSource.empty()) {
        std::map<std::string, int64_t> holes, names;
        nlohmann::json lost = nlohmann::json::array();
        double longest = 0.0, total = 0.0;
        for (const TrialRecord& t : trialRecords) {
            if (t.hole.empty()) {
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
        out["seconds_to_result_mean"] = reached > 0 ? total / reached : 0.0;
        out["seconds_to_result_max"] = longest;
    }
    return out;
}

}  // namespace demo
