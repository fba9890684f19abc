/*
 * Turns JSON text into a checked report of levels, chance results and wheels. Loading finds the
 * packaged resource, reads its text and hands it to the parser, which passes each number through
 * the small readers. The first bad value ends parsing with a reason, so a caller gets a whole
 * report or none. Levels and chance results are required, wheels are optional. A reader may
 * already have written to its output when it returns false, so that output counts only after true.
 */
#include "menus/MachineReport.h"

#include <cmath>
#include <utility>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace game {

namespace {

using nlohmann::json;

// Counts written as whole floating-point numbers (12.0) count too.
bool ReadCount(const json& value, int64_t& out) {
    // Must come before the signed test, which is also true for unsigned values: a number above the
    // int64_t range would otherwise wrap. The limit is compared unsigned, before the cast.
    if (value.is_number_unsigned()) {
        if (value.get<uint64_t>() > static_cast<uint64_t>(MachineReport::kMaxCount)) return false;
        out = static_cast<int64_t>(value.get<uint64_t>());
        return true;
    }
    if (value.is_number_integer()) {
        out = value.get<int64_t>();
        return out >= 0 && out <= MachineReport::kMaxCount;
    }
    if (!value.is_number_float()) return false;
    const double number = value.get<double>();
    // Written as a negation so that NaN, which fails both comparisons, is refused too. The limit
    // of 10^15 is below 2^53, so it is exact as a double; 12.5 fails the floor test.
    if (!(number >= 0.0 && number <= static_cast<double>(MachineReport::kMaxCount)) || std::floor(number) != number)
        return false;
    out = static_cast<int64_t>(number);
    return true;
}

bool ReadAmount(const json& value, double& out) {
    if (!value.is_number()) return false;
    out = value.get<double>();
    return std::isfinite(out) && out >= 0.0;
}

bool ReadEstimate(const json& value, MachineReport::Estimate& out) {
    // The contains() checks must stay ahead of the lookups, since [] on a const object requires
    // the key to exist. The order of the bounds is checked last, once all three are read: low 0.97
    // with value 0.95 is refused.
    return value.is_object() && value.contains("value") && value.contains("low") && value.contains("high") &&
           ReadAmount(value["value"], out.value) && ReadAmount(value["low"], out.low) &&
           ReadAmount(value["high"], out.high) && out.low <= out.value && out.value <= out.high;
}

// The whole table stays within kMaxCount, so no sum of its counts can overflow.
bool ReadCounts(const json& table, std::vector<MachineReport::TagCount>& out) {
    if (!table.is_object()) return false;
    int64_t total = 0;
    for (const auto& [tag, value] : table.items()) {
        MachineReport::TagCount entry{tag, 0};
        if (!ReadCount(value, entry.count)) return false;
        // Both terms are at most kMaxCount, so the sum fits in int64_t before it is checked.
        total += entry.count;
        if (total > MachineReport::kMaxCount) return false;
        out.push_back(std::move(entry));
    }
    return true;
}

}  // namespace

std::optional<MachineReport> MachineReport::Parse(std::string_view text, std::string* error) {
    auto fail = [error](std::string reason) -> std::optional<MachineReport> {
        if (error) *error = std::move(reason);
        return std::nullopt;
    };
    // With exceptions turned off, bad syntax gives a discarded value instead of a throw.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) return fail("not JSON");
    if (!doc.is_object()) return fail("expected a JSON object");

    MachineReport report;
    if (!doc.contains("levels") || !doc["levels"].is_array() || doc["levels"].empty())
        return fail("levels: expected a list of fire levels");
    for (const json& entry : doc["levels"]) {
        Level level;
        if (!entry.is_object() || !entry.contains("level") || !entry["level"].is_string())
            return fail("levels: expected {level: name, ...}");
        level.name = entry["level"].get<std::string>();
        const std::string where = "levels." + level.name;
        if (!entry.contains("runs") || !ReadCount(entry["runs"], level.runs) || level.runs == 0)
            return fail(where + ".runs: expected a count of 1 or more");
        if (!entry.contains("shots_per_second") || !ReadAmount(entry["shots_per_second"], level.shotsPerSecond))
            return fail(where + ".shots_per_second: expected a number of 0 or more");
        // Each key is paired with the field it fills, so both estimates get the same checks and an
        // error names the key.
        for (auto [key, out] : {std::pair{"return_to_player", &level.returnToPlayer},
                                std::pair{"field_share", &level.fieldShare}})
            if (!entry.contains(key) || !ReadEstimate(entry[key], *out))
                return fail(where + "." + key + ": expected {value, low, high}, 0 <= low <= value <= high");
        report.levels.push_back(std::move(level));
    }
    if (!doc.contains("chance_results") || !ReadCounts(doc["chance_results"], report.chanceResults))
        return fail("chance_results: expected {result tag: count of 0 or more}");
    // Without this key the wheel list stays empty. Wheels come out sorted by name, since json
    // keeps its object keys ordered, unlike the levels, which keep the order of their list.
    if (doc.contains("wheels")) {
        const json& wheels = doc["wheels"];
        if (!wheels.is_object()) return fail("wheels: expected {source: {holes: {hole tag: count}}}");
        for (const auto& [name, entry] : wheels.items()) {
            Wheel wheel{name, {}, std::nullopt};
            if (!entry.is_object() || !entry.contains("holes") || !ReadCounts(entry["holes"], wheel.holes))
                return fail("wheels." + name + ".holes: expected {hole tag: count}");
            // An absent mean stays nullopt, distinct from a mean of 0; one that is present but
            // invalid fails the whole report.
            if (entry.contains("seconds_to_result_mean")) {
                double seconds = 0.0;
                if (!ReadAmount(entry["seconds_to_result_mean"], seconds))
                    return fail("wheels." + name + ".seconds_to_result_mean: expected a number of 0 or more");
                wheel.secondsToResult = seconds;
            }
            report.wheels.push_back(std::move(wheel));
        }
    }
    return report;
}

std::optional<MachineReport> MachineReport::Load(std::string_view resourcePath) {
    // Looked up first so that an absent report gets its own log line, apart from an unreadable
    // one.
    if (eng::Resources::Find(resourcePath).empty()) {
        eng::Log::Info("MachineReport: no report at " + std::string(resourcePath));
        return std::nullopt;
    }
    const std::optional<std::string> text = eng::Resources::LoadText(resourcePath);
    if (!text) return std::nullopt;
    std::string error;
    std::optional<MachineReport> report = Parse(*text, &error);
    if (!report) eng::Log::Info("MachineReport: " + std::string(resourcePath) + " unreadable: " + error);
    return report;
}

// A tag that is not in the table gives 0, the same as a tag counted zero times.
int64_t MachineReport::CountOf(std::string_view tag) const {
    for (const TagCount& entry : chanceResults)
        if (entry.tag == tag) return entry.count;
    return 0;
}

}  // namespace game
