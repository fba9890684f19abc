#pragma once
// A private directory for one test, made the persistent data directory for as long
// as it lives, and removed with everything in it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "data/TextFileManager.h"
#include "engine/Application.h"

namespace testsupport {

// A new directory of this process's own under the temporary folder, so that test
// runs side by side (two build trees, two ctest runs) never share a file.
inline std::filesystem::path NewScratchFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no scratch directory");
    return pattern;
}

class ScratchDir {
public:
    ScratchDir() : path(NewScratchFolder("bp-test")) { eng::Application::SetPersistentDataPath(path.string()); }
    ~ScratchDir() {
        eng::Application::SetPersistentDataPath({});
        game::TextFileManager::ForgetKeptAside();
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

}  // namespace testsupport
