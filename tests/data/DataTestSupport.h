/*
 * Gives a test its own temporary folder, points the save path at it and removes it afterwards. The
 * application paths and the open readers and writers are static, so TearDown resets them or they
 * would leak into the next test. A derived fixture that overrides SetUp must call this one first.
 */
#pragma once
// A private persistent data directory per test, with small file helpers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data/TextFileManager.h"
#include "engine/Application.h"
#include "engine/Log.h"

namespace datatest {

// Three bytes long, which is why tests skip it with substr(3).
inline constexpr const char* kBom = "\xEF\xBB\xBF";

class SaveDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "bp-data-XXXXXX").string();
        // mkdtemp writes the final name over the X characters, so it needs a writable buffer.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // Kept because UseOwnResources may switch the root during the test.
        previousResources_ = eng::Application::resourceRoot();
        eng::Application::SetPersistentDataPath(dir_.string());
    }
    void TearDown() override {
        game::TextFileManager::AssetFileReader.reset();
        game::TextFileManager::SaveFileReader.reset();
        game::TextFileManager::SaveFileWriter.reset();
        game::TextFileManager::ForgetKeptAside();
        eng::Application::SetPersistentDataPath({});
        eng::Application::SetResourceRoot(previousResources_);
        std::error_code ec;
        // With an error code, a failed removal does not throw out of TearDown.
        std::filesystem::remove_all(dir_, ec);
    }

    std::filesystem::path PathOf(const std::string& name) const { return dir_ / name; }
    bool Exists(const std::string& name) const { return std::filesystem::exists(PathOf(name)); }
    void Put(const std::string& name, const std::string& bytes) const {
        std::ofstream out(PathOf(name), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    std::string Get(const std::string& name) const {
        // A missing file reads as an empty string.
        std::ifstream in(PathOf(name), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // Packaged resources from a folder of this test's own.
    void UseOwnResources(const std::string& relativePath, const std::string& bytes) const {
        // Lies inside the test folder, so it is deleted with it. Files from earlier calls in the
        // same test stay.
        const std::filesystem::path root = dir_ / "resources";
        std::filesystem::create_directories((root / relativePath).parent_path());
        std::ofstream out(root / relativePath, std::ios::binary | std::ios::trunc);
        out << bytes;
        eng::Application::SetResourceRoot(root.string());
    }

    std::filesystem::path dir_;
    eng::LogCapture log_;

private:
    std::string previousResources_;
};

}  // namespace datatest
