/*
 * Turns the figures of one run into output, either one JSON object for scripts or aligned lines of
 * text for a reader. Both forms start with the general figures and add the machine's part only
 * when that JSON is not null. The text form then branches on who drove the machine, going to
 * GameText for the game's controller and printing the harness figures itself otherwise. The
 * machine's and referee's parts are loosely typed, so the text code mostly asks for a key with a
 * default, and a missing figure prints as zero or as nothing.
 */
#include "app/runner/SimReport.h"

#include <cstdio>

namespace demo {

nlohmann::json SimReport::ToJson() const {
    // "events" and "gauges" start as empty objects so that both keys exist even when nothing was
    // reported. The rate falls back to 0 when no wall time was measured, which avoids a division
    // by zero.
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
    for (const auto& [name, count] : events) out["events"][name] = count;
    for (const auto& [name, value] : gauges) out["gauges"][name] = value;
    // The machine's keys land beside the ones set above, so a machine figure with the same name as
    // a general one replaces it. The controller is written only here because it means nothing
    // without a machine.
    if (!machine.is_null()) {
        out["controller"] = controller;
        // The machine's figures sit at the top so that scripts read "zones", "trials",
        // "reached", "holes" and "stuck" directly.
        for (const auto& [key, value] : machine.items()) out[key] = value;
    }
    if (!referee.is_null()) out["referee"] = referee;
    return out;
}

std::string SimReport::ToText() const {
    // One buffer serves all the formatted lines, so each has to be appended to out before the next
    // snprintf. Text past 255 characters is cut; the scene, which may be a long path, is appended
    // as a string instead.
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
            // %g keeps six significant digits and drops trailing zeros: 2.50 prints as 2.5 and
            // 1234567 as 1.23457e+06.
            std::snprintf(line, sizeof(line), " %s %g", name.c_str(), value);
            out += line;
        }
        out += "\n";
    }
    // The string made by to_string lives until the end of the full call, so its c_str() is still
    // valid while snprintf reads it.
    std::snprintf(line, sizeof(line), "input      %d taps, auto level %s, seed %llu\n", tapsDelivered,
                  autoLevel < 0 ? "scene" : std::to_string(autoLevel).c_str(), static_cast<unsigned long long>(seed));
    out += line;
    if (!machine.is_null() && controller == "game") {
        out += GameText();
    } else if (!machine.is_null()) {
        out += "machine    driven by " + controller + "\n";
        out += "zones     ";
        // value() returns a copy and items() only refers to the object it is called on, so the
        // copy needs a name that outlives the loop.
        const nlohmann::json zones = machine.value("zones", nlohmann::json::object());
        for (const auto& [tag, count] : zones.items()) out += " " + tag + " " + count.dump();
        out += "\n";
        // The type of each default picks the type that is read: 0LL yields a long long for %lld
        // and 0.0 a double for %.3f. Change a default and its format together.
        std::snprintf(line, sizeof(line), "play       %lld shots, %lld paid, %lld won in chances, return %.3f, %lld chances\n",
                      machine.value("shots", 0LL), machine.value("paid", 0LL), machine.value("chance_win_value", 0LL),
                      machine.value("return_to_player", 0.0), machine.value("chances", 0LL));
        out += line;
        std::snprintf(line, sizeof(line), "faults     %lld stuck, %lld escaped, %lld through a solid\n",
                      machine.value("stuck", 0LL), machine.value("escaped", 0LL), machine.value("passed", 0LL));
        out += line;
        if (machine.contains("trials")) {
            std::snprintf(line, sizeof(line), "trials     %s: %d fired, %d reached a result hole\n",
                          machine.value("debug_source", std::string()).c_str(), machine.value("trials", 0),
                          machine.value("reached", 0));
            out += line;
            out += "holes     ";
            const nlohmann::json holes = machine.value("holes", nlohmann::json::object());
            for (const auto& [tag, count] : holes.items()) out += " " + tag + " " + count.dump();
            out += "\n";
        }
    }
    return out;
}

namespace {

// A section of the figures, or an empty one.
const nlohmann::json& Section(const nlohmann::json& figures, const char* key) {
    // Static because a reference to it is returned. It also lets calls be nested: without
    // "chance_results" the caller gets this object, and looking up "by_win_type" in it yields it
    // again.
    static const nlohmann::json kEmpty = nlohmann::json::object();
    const auto it = figures.find(key);
    return it != figures.end() && it->is_object() ? *it : kEmpty;
}

// "WIN50 2, JP 1": the counts of a section, or nothing when it holds none.
std::string Listed(const nlohmann::json& counts) {
    std::string out;
    for (const auto& [name, count] : counts.items()) out += (out.empty() ? "" : ", ") + name + " " + count.dump();
    return out;
}

}  // namespace

// Prints the figures that GameWatch::ToJson wrote, so a key renamed there shows up here as a zero
// or a gap, not as an error. The same happens to the pool and jackpot lines when the controller
// had no user data.
std::string SimReport::GameText() const {
    char line[256];
    std::string out = "machine    driven by the game's controller, now in " + machine.value("game_state", std::string("?")) + "\n";
    std::snprintf(line, sizeof(line), "pool       %lld balls (%lld at the start), %lld shot in, %lld paid out in all\n",
                  machine.value("ball_pool", 0LL), machine.value("ball_pool_at_start", 0LL),
                  machine.value("in_ball_total", 0LL), machine.value("get_ball_total", 0LL));
    out += line;
    const nlohmann::json& jackpots = Section(machine, "jackpots");
    std::snprintf(line, sizeof(line), "jackpots   JP %.2f, SJP %.2f, EXJP %.2f\n", jackpots.value("JP", 0.0),
                  jackpots.value("SJP", 0.0), jackpots.value("EXJP", 0.0));
    out += line;
    for (const auto& [title, key] : {std::pair{"states    ", "states_entered"}, std::pair{"zones     ", "zones"}}) {
        out += title;
        for (const auto& [name, count] : Section(machine, key).items()) out += " " + name + " " + count.dump();
        out += "\n";
    }
    const nlohmann::json& results = Section(machine, "chance_results");
    // GameWatch adds each result to both sections, so when no win type is listed there is no
    // colour to list either.
    const std::string byType = Listed(Section(results, "by_win_type"));
    out += "chances    " + (byType.empty() ? std::string("none won")
                                           : byType + " (by colour: " + Listed(Section(results, "by_colour")) + ")");
    out += "\n";
    if (!referee.is_null()) {
        std::snprintf(line, sizeof(line), "referee    %lld violations; %lld shots (%lld from the pool), %lld paid\n",
                      static_cast<long long>(violations), referee.value("shots", 0LL), referee.value("shots_from_pool", 0LL),
                      referee.value("paid", 0LL));
        out += line;
        // The returned array is itself the loop's range and is kept alive for the loop; going
        // through items() would need a named copy, as in ToText.
        for (const auto& v : referee.value("first", nlohmann::json::array())) {
            std::snprintf(line, sizeof(line), "           %.2f s %s %s: %s\n", v.value("time", 0.0),
                          v.value("state", std::string()).c_str(), v.value("kind", std::string()).c_str(),
                          v.value("detail", std::string()).c_str());
            out += line;
        }
    }
    // "reached" differs in meaning from the harness case: here it counts the chances that left
    // Nomal and came back to it.
    if (machine.contains("trials")) {
        std::snprintf(line, sizeof(line), "trials     %s: %d fired, %d played back to Nomal\n",
                      machine.value("debug_source", std::string()).c_str(), machine.value("trials", 0),
                      machine.value("reached", 0));
        out += line;
    }
    return out;
}

}  // namespace demo
