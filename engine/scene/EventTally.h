#pragma once
// Named counts and gauges that scene components report and the headless runner
// prints: "Get", "Delete", "balls_in_play". Counting a name seen before does not
// allocate. Process-wide; the runner resets it before a run.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class EventTally {
public:
    static void Count(std::string_view event, int64_t amount = 1);
    static int64_t Get(std::string_view event);  // 0 when never counted
    static const std::map<std::string, int64_t, std::less<>>& counts();

    // A level rather than a sum, as the number of balls in play.
    static void SetGauge(std::string_view name, double value);
    static std::optional<double> Gauge(std::string_view name);
    static const std::map<std::string, double, std::less<>>& gauges();

    static void Reset();
};

}  // namespace eng
