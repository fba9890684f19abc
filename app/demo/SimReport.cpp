/*
 * Turns the figures of one finished run into either JSON or a short aligned text; both read the
 * same fields and change nothing.
 */
#include "app/demo/SimReport.h"

#include <cstdio>

namespace demo {

nlohmann::json SimReport::ToJson() const {
    // With no wall time measured the rate is 0 instead of a division by zero, and a negative auto
    // level, meaning the scene's own, becomes null.
    nlohmann::json out = {
        {"scene", scene},
        {"simulated_seconds", simulatedSeconds},
        {"wall_seconds", wallSeconds},
        {"steps", steps},
        {"steps_per_wall_second", wallSeconds > 0.0 ? static_cast<double>(steps) / wallSeconds : 0.0},
        {"balls_in_play", ballsInPlay},
        {"taps_delivered", tapsDelivered},
        {"seed", seed},
        {"auto_level", autoLevel < 0 ? nlohmann::json(nullptr) : nlohmann::json(autoLevel)},
        {"events", nlohmann::json::object()},
        {"gauges", nlohmann::json::object()},
    };
    // Without events the empty object stays, so the key is there either way.
    for (const auto& [name, count] : events) out["events"][name] = count;
    for (const auto& [name, value] : gauges) out["gauges"][name] = value;
    return out;
}

std::string SimReport::ToText() const {
    // Holds one formatted piece at a time; snprintf cuts longer ones. The scene path is appended
    // as a string, so its length does not matter.
    char line[256];
    std::string out = "scene      " + scene + "\n";
    std::snprintf(line, sizeof(line), "simulated  %.2f s in %llu steps (wall %.3f s, %.0f steps/s)\n", simulatedSeconds,
                  static_cast<unsigned long long>(steps), wallSeconds,
                  wallSeconds > 0.0 ? static_cast<double>(steps) / wallSeconds : 0.0);
    out += line;
    std::snprintf(line, sizeof(line), "balls      %lld in play\n", static_cast<long long>(ballsInPlay));
    out += line;
    out += "events    ";
    if (events.empty()) out += " none";
    for (const auto& [name, count] : events) out += " " + name + " " + std::to_string(count);
    out += "\n";
    if (!gauges.empty()) {
        out += "gauges    ";
        for (const auto& [name, value] : gauges) {
            std::snprintf(line, sizeof(line), " %s %g", name.c_str(), value);
            out += line;
        }
        out += "\n";
    }
    // The to_string temporary lives until the end of this statement, long enough for snprintf to
    // read it.
    std::snprintf(line, sizeof(line), "input      %d taps, auto level %s, seed %llu\n", tapsDelivered,
                  autoLevel < 0 ? "scene" : std::to_string(autoLevel).c_str(), static_cast<unsigned long long>(seed));
    out += line;
    return out;
}

}  // namespace demo
