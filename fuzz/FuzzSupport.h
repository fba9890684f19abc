#pragma once
// Shared pieces of the fuzz targets: a quiet log, a scratch data directory and a
// check that stops the run on a broken invariant.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/Application.h"
#include "engine/Log.h"

// Stops the run like a crash, so that libFuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                         \
    do {                                                                              \
        if (!(condition)) {                                                           \
            std::fprintf(stderr, "FUZZ_CHECK failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                             \
        }                                                                             \
    } while (false)

namespace fuzz {

// Drops every log line: a target logs on every rejected input.
inline void SilenceLog() {
    eng::Log::SetSink([](eng::LogLevel, std::string_view) {});
}

// A persistent data directory of this process's own, emptied by Clear().
class ScratchData {
public:
    ScratchData() {
        // Memory-backed where there is one: a save flushes to the device, which a disk
        // makes thousands of times slower.
        std::error_code ec;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
        std::string pattern = (base / "bp-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
        eng::Application::SetPersistentDataPath(path_.string());
    }
    ~ScratchData() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchData(const ScratchData&) = delete;
    ScratchData& operator=(const ScratchData&) = delete;

    void Clear() const {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(path_, ec)) std::filesystem::remove_all(entry.path(), ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace fuzz
