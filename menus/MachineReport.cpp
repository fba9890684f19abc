#include "menus/MachineReport.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace game {

namespace {

using nlohmann::json;

// Counts written as whole floating-point numbers (12.0) count too.
bool ReadCount(const json& value, int64_t& out) {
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

// The whole table stays within kMaxCount, so no sum of its counts can overflow.
bool ReadCounts(const json& table, std::vector<MachineReport::TagCount>& out) {
    if (!table.is_object()) return false;
    int64_t total = 0;
    for (const auto& [tag, value] : table.items()) {
        MachineReport::TagCount entry{tag, 0};
        if (!ReadCount(value, entry.count)) return false;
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
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) return fail("not JSON");
    if (!doc.is_object()) return fail("expected a JSON object");

    MachineReport report;
    if (!doc.contains("return_to_player") || !ReadAmount(doc["return_to_player"], report.returnToPlayer))
        return fail("return_to_player: expected a number of 0 or more");
    if (!doc.contains("chance_results") || !ReadCounts(doc["chance_results"], report.chanceResults))
        return fail("chance_results: expected {result tag: count of 0 or more}");

    if (doc.contains("shots_per_chance")) {
        double value = 0.0;
        if (!ReadAmount(doc["shots_per_chance"], value)) return fail("shots_per_chance: expected a number of 0 or more");
        report.shotsPerChance = value;
    }
    if (doc.contains("runs")) {
        int64_t value = 0;
        if (!ReadCount(doc["runs"], value)) return fail("runs: expected a count");
        report.runs = value;
    }
    if (doc.contains("simulated_minutes")) {
        double value = 0.0;
        if (!ReadAmount(doc["simulated_minutes"], value)) return fail("simulated_minutes: expected a number of 0 or more");
        report.simulatedMinutes = value;
    }
    if (doc.contains("debug_sources")) {
        const json& sources = doc["debug_sources"];
        if (!sources.is_object()) return fail("debug_sources: expected {source: {hole tag: count}}");
        for (const auto& [name, holes] : sources.items()) {
            Source source{name, {}};
            if (!ReadCounts(holes, source.holes)) return fail("debug_sources." + name + ": expected {hole tag: count}");
            report.debugSources.push_back(std::move(source));
        }
    }
    if (doc.contains("command")) {
        if (!doc["command"].is_string()) return fail("command: expected a text");
        report.command = doc["command"].get<std::string>();
    }
    return report;
}

std::optional<MachineReport> MachineReport::Load(std::string_view resourcePath) {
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

int64_t MachineReport::CountOf(std::string_view tag) const {
    for (const TagCount& entry : chanceResults)
        if (entry.tag == tag) return entry.count;
    return 0;
}

}  // namespace game
