#pragma once
// The advertising identifiers: the publisher's application, banner unit and
// rewarded unit identifiers, and the advert network's test identifiers that debug
// builds use instead. They are settings, not code: each comes from an environment
// variable, else from the file advertising.json in the persistent data directory,
// else from its default. The test identifiers default to the network's published
// ones; the publisher's have no default and stay empty until set.
//
// advertising.json holds one object, every key optional:
//   {"appId": "...", "bannerId": "...", "rewardedId": "...",
//    "testAppId": "...", "testBannerId": "...", "testRewardedId": "..."}
#include <functional>
#include <optional>
#include <string>

namespace game {

class AdvertisingSettings {
public:
    static constexpr const char* kFileName = "advertising.json";

    static constexpr const char* kDefaultTestAppId = "ca-app-pub-3940256099942544~3347511713";
    static constexpr const char* kDefaultTestBannerId = "ca-app-pub-3940256099942544/6300978111";
    static constexpr const char* kDefaultTestRewardedId = "ca-app-pub-3940256099942544/5224354917";

    std::string appId;
    std::string bannerId;
    std::string rewardedId;
    std::string testAppId = kDefaultTestAppId;
    std::string testBannerId = kDefaultTestBannerId;
    std::string testRewardedId = kDefaultTestRewardedId;

    // The identifiers a build uses: the test ones when `debug` is set.
    const std::string& AppId(bool debug) const { return debug ? testAppId : appId; }
    const std::string& BannerId(bool debug) const { return debug ? testBannerId : bannerId; }
    const std::string& RewardedId(bool debug) const { return debug ? testRewardedId : rewardedId; }

    // Reads an environment variable; none when it is not set.
    using Environment = std::function<std::optional<std::string>(const char* name)>;
    static std::optional<std::string> ProcessEnvironment(const char* name);

    // The settings of `dataDirectory` and `environment`. A missing file is no
    // error; a damaged file or a value that is not text is logged and skipped.
    static AdvertisingSettings Load(const std::string& dataDirectory, const Environment& environment);
    // The settings of the persistent data directory and this process's environment.
    static AdvertisingSettings Load();
};

}  // namespace game
