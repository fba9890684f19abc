/*
 * Keeps running sums and latest values by name in two process-wide maps, which the static methods
 * reach through Counts() and Gauges(). Count adds to a sum, SetGauge overwrites, and Reset empties
 * both.
 */
#include "engine/scene/EventTally.h"

namespace eng {
namespace {
// The transparent std::less<> lets find() take the string_view as it is; a std::string is built
// only to insert a new name.
std::map<std::string, int64_t, std::less<>>& Counts() {
    static std::map<std::string, int64_t, std::less<>> counts;
    return counts;
}
std::map<std::string, double, std::less<>>& Gauges() {
    static std::map<std::string, double, std::less<>> gauges;
    return gauges;
}
}  // namespace

void EventTally::Count(std::string_view event, int64_t amount) {
    auto& counts = Counts();
    if (auto it = counts.find(event); it != counts.end()) it->second += amount;
    else counts.emplace(std::string(event), amount);
}

int64_t EventTally::Get(std::string_view event) {
    auto it = Counts().find(event);
    return it == Counts().end() ? 0 : it->second;
}

const std::map<std::string, int64_t, std::less<>>& EventTally::counts() { return Counts(); }

void EventTally::SetGauge(std::string_view name, double value) {
    auto& gauges = Gauges();
    if (auto it = gauges.find(name); it != gauges.end()) it->second = value;
    else gauges.emplace(std::string(name), value);
}

// Nullopt tells a gauge that is not set from one set to 0.
std::optional<double> EventTally::Gauge(std::string_view name) {
    auto it = Gauges().find(name);
    if (it == Gauges().end()) return std::nullopt;
    return it->second;
}

const std::map<std::string, double, std::less<>>& EventTally::gauges() { return Gauges(); }

void EventTally::Reset() {
    Counts().clear();
    Gauges().clear();
}

}  // namespace eng
