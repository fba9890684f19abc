#pragma once
// The figures of one headless run, as the runner prints them.
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace demo {

struct SimReport {
    bool ok = false;
    std::string error;  // why the run did not happen
    std::string scene;  // the file loaded
    double simulatedSeconds = 0.0;
    double wallSeconds = 0.0;
    uint64_t steps = 0;
    int64_t ballsInPlay = 0;
    int tapsDelivered = 0;
    uint64_t seed = 0;
    int autoLevel = -1;  // -1: the scene's own set-up
    std::map<std::string, int64_t> events;  // ball events by name
    std::map<std::string, double> gauges;   // other levels the scene reported
    std::string controller;                 // who drove a machine scene: "harness" or "game"; empty for other scenes
    // The machine's figures: MachineStats under the harness; under the game's
    // controller the pool, totals, jackpots, states entered, chance results and
    // zones. Null for other scenes.
    nlohmann::json machine;
    // The referee's findings on the game scene; null when it did not watch.
    nlohmann::json referee;
    int64_t violations = 0;

    nlohmann::json ToJson() const;
    std::string ToText() const;

private:
    std::string GameText() const;
};

}  // namespace demo
