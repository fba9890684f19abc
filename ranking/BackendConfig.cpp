/*
 * Gathers the backend settings from a file and the environment into one checked set. Load reads
 * the file and lets FromJson pick out its text values, then applies the environment, and Validate
 * comes last so that values from either source pass the same checks. A failed step leaves its
 * reason in `problem`, which Load also logs.
 */
#include "ranking/BackendConfig.h"

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/BoundedFile.h"
#include "engine/Log.h"
#include "ranking/HttpClient.h"

namespace game {

namespace {

// An empty variable counts as unset, so the environment can replace a setting but not blank it.
void OverrideFromEnvironment(std::string& value, const char* variable) {
    if (const char* text = std::getenv(variable); text && *text) value = text;
}

// A value of another type reads as missing: `"clientKey": 5` gives an empty string.
std::string TextValue(const nlohmann::json& document, const char* key) {
    const auto it = document.find(key);
    return it != document.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

BackendConfig BackendConfig::FromJson(const nlohmann::json& document) {
    BackendConfig config;
    if (!document.is_object()) {
        config.problem = std::string(kFileName) + " is not a JSON object";
        return config;
    }
    config.serverURL = TextValue(document, "serverURL");
    config.applicationId = TextValue(document, "applicationId");
    config.clientKey = TextValue(document, "clientKey");
    return config;
}

BackendConfig BackendConfig::Load(const std::string& dataDirectory) {
    BackendConfig config;
    const std::filesystem::path file = std::filesystem::path(dataDirectory) / kFileName;
    std::error_code ec;
    // The error_code overload answers false instead of throwing when the lookup fails, and the
    // file then counts as missing.
    if (!dataDirectory.empty() && std::filesystem::exists(file, ec)) {
        const eng::BoundedFile::Result text = eng::BoundedFile::Read(file.string(), eng::BoundedFile::kDocumentLimit);
        // Parsing with exceptions off turns bad text into a discarded value; the last argument
        // allows comments in the file. An unread file is discarded too, so `text.bytes` is tested
        // first below to report the right reason.
        const nlohmann::json document =
            text.bytes ? nlohmann::json::parse(*text.bytes, nullptr, false, true) : nlohmann::json(nlohmann::json::value_t::discarded);
        if (!text.bytes) config.problem = text.error;
        else if (document.is_discarded()) config.problem = std::string(kFileName) + " is not valid JSON";
        else config = FromJson(document);
    }
    // A file that is present but broken ends loading before the environment is applied.
    if (!config.problem.empty()) {
        eng::Log::Error("backend settings: " + config.problem);
        return config;
    }
    OverrideFromEnvironment(config.serverURL, kUrlVariable);
    OverrideFromEnvironment(config.applicationId, kAppIdVariable);
    OverrideFromEnvironment(config.clientKey, kClientKeyVariable);
    config.Validate();
    if (!config.problem.empty()) eng::Log::Error("backend settings: " + config.problem);
    return config;
}

void BackendConfig::Validate() {
    problem.clear();
    if (!remote()) return;
    HttpClient::UrlParts parts;
    if (!HttpClient::SplitUrl(serverURL, parts)) {
        problem = "serverURL is not an absolute URL";
    } else if (parts.scheme != "https" && parts.scheme != "http") {
        problem = "serverURL must use https";
    } else if (parts.scheme == "http" && !HttpClient::IsLoopbackHost(parts.host)) {
        problem = "serverURL must use https for a host other than this machine";
    } else if (applicationId.empty()) {
        problem = "applicationId is missing";
    }
}

}  // namespace game
