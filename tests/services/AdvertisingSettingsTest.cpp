// Where the advertising identifiers come from: defaults, the settings file of the
// data directory, the environment over both; and which ones debug builds use.
#include <gtest/gtest.h>

#include <map>

#include "ScratchDir.h"
#include "engine/Log.h"
#include "services/AdvertisingSettings.h"

namespace {

using game::AdvertisingSettings;

class AdvertisingSettingsTest : public ::testing::Test {
protected:
    // Reads the settings at the moment of the call, so a test has to put its file and fill
    // `environment` before it loads; later changes do not reach an object already returned.
    AdvertisingSettings Load() const {
        // Answers from the map in place of the process's variables. A name missing from the map
        // gives nullopt, which stands for a variable that is not set.
        return AdvertisingSettings::Load(dir.path.string(), [this](const char* name) -> std::optional<std::string> {
            const auto it = environment.find(name);
            return it == environment.end() ? std::nullopt : std::optional<std::string>(it->second);
        });
    }
    servicestest::ScratchDir dir;
    std::map<std::string, std::string> environment;
};

TEST_F(AdvertisingSettingsTest, DefaultsAreTheNetworksTestIdentifiersAndNoPublisherOnes) {
    const AdvertisingSettings s = Load();
    EXPECT_EQ(s.AppId(true), "ca-app-pub-3940256099942544~3347511713");
    EXPECT_EQ(s.BannerId(true), "ca-app-pub-3940256099942544/6300978111");
    EXPECT_EQ(s.RewardedId(true), "ca-app-pub-3940256099942544/5224354917");
    EXPECT_EQ(s.AppId(false), "");
    EXPECT_EQ(s.BannerId(false), "");
    EXPECT_EQ(s.RewardedId(false), "");
}

TEST_F(AdvertisingSettingsTest, FileSetsIdentifiersAndTheEnvironmentOverridesIt) {
    dir.Put(AdvertisingSettings::kFileName, R"({
        "appId": "file-app", "bannerId": "file-banner", "rewardedId": "file-rewarded",
        "testBannerId": "file-test-banner", "unknownKey": 3})");
    environment["BALLPUSHER_AD_BANNER_ID"] = "env-banner";
    environment["BALLPUSHER_AD_TEST_REWARDED_ID"] = "env-test-rewarded";
    const AdvertisingSettings s = Load();

    struct Case {
        bool debug;
        const char* app;
        const char* banner;
        const char* rewarded;
    };
    // In release the banner's file value gives way to the environment, while app and rewarded come
    // from the file. In debug nothing sets the test app identifier, so its default remains, and
    // the test banner comes from the file. `unknownKey` must not spoil the rest.
    const Case cases[] = {
        {false, "file-app", "env-banner", "file-rewarded"},
        {true, AdvertisingSettings::kDefaultTestAppId, "file-test-banner", "env-test-rewarded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.debug ? "debug" : "release");
        EXPECT_EQ(s.AppId(c.debug), c.app);
        EXPECT_EQ(s.BannerId(c.debug), c.banner);
        EXPECT_EQ(s.RewardedId(c.debug), c.rewarded);
    }
}

TEST_F(AdvertisingSettingsTest, DamagedFileOrValuesAreLoggedAndSkipped) {
    const struct {
        const char* text;
        const char* logged;
    } cases[] = {
        {R"({"appId": 42, "bannerId": "ok-banner"})", "appId is not text"},
        {R"({"appId": "x", )", "is not a JSON object"},
        {R"(["appId", "x"])", "is not a JSON object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        dir.Put(AdvertisingSettings::kFileName, c.text);
        // A fresh capture for each case, opened before Load, so a message from an earlier round
        // cannot satisfy the check.
        eng::LogCapture log;
        const AdvertisingSettings s = Load();
        EXPECT_TRUE(log.Contains(c.logged));
        // Empty in each case for a different reason: 42 is a number, the second text breaks off
        // before its closing brace, and the third is an array.
        EXPECT_EQ(s.appId, "");
        EXPECT_EQ(s.testAppId, AdvertisingSettings::kDefaultTestAppId);
    }
    // One bad value costs only itself: the number in appId is skipped, yet bannerId from the same
    // object is kept.
    dir.Put(AdvertisingSettings::kFileName, R"({"appId": 42, "bannerId": "ok-banner"})");
    EXPECT_EQ(Load().bannerId, "ok-banner") << "the readable values of a file still count";
}

}  // namespace
