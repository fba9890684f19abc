#pragma once
// The measured figures of the machine shipped with the game: the return to player at
// each fire level with its confidence interval, how the chances ended, and where balls
// fell in each chance wheel. The file is data from outside the code, so every value is
// checked before it is shown.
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
    // A measured fraction and its 95 % interval, low <= value <= high.
    struct Estimate {
        double value = 0.0;
        double low = 0.0;
        double high = 0.0;
    };
    struct Level {
        std::string name;  // "taps" (a player's taps) or an automatic-fire level "1" to "7"
        int64_t runs = 0;
        double shotsPerSecond = 0.0;
        Estimate returnToPlayer;  // balls paid per ball shot
        Estimate fieldShare;      // part of the paid balls that came over the front
    };
    struct Wheel {
        std::string name;  // debug ball source the balls were fired from
        std::vector<TagCount> holes;
        std::optional<double> secondsToResult;  // mean, from reaching the wheel
    };

    // Larger counts (or sums of one table's counts) are not a measurement; refusing
    // them also keeps every sum exact.
    static constexpr int64_t kMaxCount = 1'000'000'000'000'000;
    static constexpr std::string_view kResourcePath = "FairPlay/machine_report";

    std::vector<Level> levels;  // in the order measured
    std::vector<TagCount> chanceResults;
    std::vector<Wheel> wheels;

    // None, with the reason in `error`, unless the text is a whole report.
    static std::optional<MachineReport> Parse(std::string_view text, std::string* error = nullptr);
    // The packaged report; none (logged) when it is missing or broken.
    static std::optional<MachineReport> Load(std::string_view resourcePath = kResourcePath);

    int64_t CountOf(std::string_view tag) const;
};

}  // namespace game
