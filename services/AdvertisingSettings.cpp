/*
 * Builds the advertising identifiers in layers: defaults from the class, then values from the JSON
 * file, then environment variables. A table ties each JSON key and variable name to the field it
 * fills, so one loop treats all six alike. The environment comes in as a function, so a caller can
 * supply other values than the process's own.
 */
#include "services/AdvertisingSettings.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdlib>
#include <filesystem>

#include "engine/Application.h"
#include "engine/BoundedFile.h"
#include "engine/Log.h"

namespace game {

namespace {

struct Setting {
    const char* key;          // in advertising.json
    const char* environment;  // variable that overrides the file
    std::string AdvertisingSettings::*field;
};

// An identifier is loaded only if it has a row here; a new row also needs the array size raised.
constexpr std::array<Setting, 6> kSettings = {{
    {"appId", "BALLPUSHER_AD_APP_ID", &AdvertisingSettings::appId},
    {"bannerId", "BALLPUSHER_AD_BANNER_ID", &AdvertisingSettings::bannerId},
    {"rewardedId", "BALLPUSHER_AD_REWARDED_ID", &AdvertisingSettings::rewardedId},
    {"testAppId", "BALLPUSHER_AD_TEST_APP_ID", &AdvertisingSettings::testAppId},
    {"testBannerId", "BALLPUSHER_AD_TEST_BANNER_ID", &AdvertisingSettings::testBannerId},
    {"testRewardedId", "BALLPUSHER_AD_TEST_REWARDED_ID", &AdvertisingSettings::testRewardedId},
}};

// The file's object; empty when there is no file or it cannot be read.
nlohmann::json ReadFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return nlohmann::json::object();
    const eng::BoundedFile::Result file = eng::BoundedFile::Read(path.string(), eng::BoundedFile::kDocumentLimit);
    // Parsing with exceptions off turns bad text into a discarded value, and an unreadable file is
    // given the same value, so the check below covers both.
    nlohmann::json doc = file.bytes ? nlohmann::json::parse(*file.bytes, nullptr, false) : nlohmann::json(nlohmann::json::value_t::discarded);
    if (doc.is_discarded() || !doc.is_object()) {
        eng::Log::Info("AdvertisingSettings: " + path.string() + " is not a JSON object; its settings are ignored");
        return nlohmann::json::object();
    }
    return doc;
}

}  // namespace

std::optional<std::string> AdvertisingSettings::ProcessEnvironment(const char* name) {
    if (const char* value = std::getenv(name)) return std::string(value);
    return std::nullopt;
}

AdvertisingSettings AdvertisingSettings::Load(const std::string& dataDirectory, const Environment& environment) {
    AdvertisingSettings settings;
    const nlohmann::json file = ReadFile(std::filesystem::path(dataDirectory) / kFileName);
    for (const Setting& s : kSettings) {
        if (const auto it = file.find(s.key); it != file.end()) {
            if (it->is_string()) settings.*s.field = it->get<std::string>();
            else eng::Log::Info(std::string("AdvertisingSettings: ") + s.key + " is not text; its default is kept");
        }
        if (environment) {
            // Runs after the file, so the variable wins: file "a" and variable "b" give "b". A
            // value that is present but empty also replaces the earlier one.
            if (std::optional<std::string> value = environment(s.environment)) settings.*s.field = *value;
        }
    }
    return settings;
}

AdvertisingSettings AdvertisingSettings::Load() {
    return Load(eng::Application::persistentDataPath(), &AdvertisingSettings::ProcessEnvironment);
}

}  // namespace game
