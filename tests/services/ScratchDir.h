#pragma once
// A private directory for one test, made the persistent data directory for as long
// as it lives.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/Application.h"

namespace servicestest {

class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bp-services-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("no scratch directory");
        path = pattern;
        eng::Application::SetPersistentDataPath(path.string());
    }
    ~ScratchDir() {
        eng::Application::SetPersistentDataPath({});
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    void Put(const std::string& name, const std::string& bytes) const {
        std::ofstream out(path / name, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    std::filesystem::path path;
};

// The process's advertising variables unset while it lives, so that a developer's
// own settings cannot leak into a test.
class NoAdvertisingEnvironment {
public:
    static constexpr const char* kNames[] = {"BALLPUSHER_AD_APP_ID",      "BALLPUSHER_AD_BANNER_ID",
                                             "BALLPUSHER_AD_REWARDED_ID", "BALLPUSHER_AD_TEST_APP_ID",
                                             "BALLPUSHER_AD_TEST_BANNER_ID", "BALLPUSHER_AD_TEST_REWARDED_ID"};
    NoAdvertisingEnvironment() {
        for (const char* name : kNames) ::unsetenv(name);
    }
};

}  // namespace servicestest
