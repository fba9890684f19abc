#pragma once
// The long-run report of the machine shipped with the game: the return to player
// and the count of every chance result that the headless runner measured. The file
// is data from outside the code, so every value is checked before it is shown.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class MachineReport {
public:
    struct TagCount {
        std::string tag;  // zone tag of the result hole
        int64_t count = 0;
    };
    struct Source {
        std::string name;  // debug ball source the balls were fired from
        std::vector<TagCount> holes;
    };

    // Larger counts (or sums of one table's counts) are not a measurement; refusing
    // them also keeps every sum exact.
    static constexpr int64_t kMaxCount = 1'000'000'000'000'000;
    static constexpr std::string_view kResourcePath = "FairPlay/machine_report";

    double returnToPlayer = 0.0;  // balls paid into the pool per ball shot
    std::optional<double> shotsPerChance;
    std::optional<int64_t> runs;
    std::optional<double> simulatedMinutes;
    std::vector<TagCount> chanceResults;
    std::vector<Source> debugSources;
    std::string command;  // how the runner was started

    // None, with the reason in `error`, unless the text is a whole report.
    static std::optional<MachineReport> Parse(std::string_view text, std::string* error = nullptr);
    // The packaged report; none (logged) when it is missing or broken.
    static std::optional<MachineReport> Load(std::string_view resourcePath = kResourcePath);

    int64_t CountOf(std::string_view tag) const;
};

}  // namespace game
