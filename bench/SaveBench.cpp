// What a save costs the frame that makes it: the periodic save of normal play (the
// play data and the chance counts) and a save of every file the game keeps, each
// written the way the game writes them (temporary file, flushed to the device,
// renamed into place). With background saves on, the frame only hands the finished
// texts over; the time until they are on the disk is shown beside it.
#include "bench/SaveBench.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/MainManager.h"
#include "data/TextFileManager.h"
#include "data/UserDataManager.h"
#include "engine/Application.h"
#include "engine/Log.h"

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

struct Spread {
    double median = 0, p90 = 0, worst = 0;  // milliseconds
};

Spread SpreadOf(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    if (ms.empty()) return {};
    return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 9 / 10)], ms.back()};
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct SaveKind {
    const char* name;
    int files;
    std::function<void(game::UserDataManager&)> save;
};

const std::vector<SaveKind>& Kinds() {
    static const std::vector<SaveKind> kinds = {
        {"periodic (play data, chance counts)", 2,
         [](game::UserDataManager& d) {
             d.SavePlayData();
             d.SaveJPPlayData();
         }},
        {"every file", 6,
         [](game::UserDataManager& d) {
             d.Save();
             d.SaveSettings();
             d.SaveDay();
             d.SaveDafaultJPRanking();
         }},
    };
    return kinds;
}

void RunMode(bool background, int rounds) {
    game::TextFileManager::SetBackgroundSaves(background);
    game::MainManager controller;
    game::UserDataManager data;
    data.mm = &controller;
    data.m_nBallPool = 123456;
    for (const SaveKind& kind : Kinds()) {
        std::vector<double> onFrame, onDisk;
        for (int r = 0; r < rounds; ++r) {
            ++data.m_nInBallTotal;  // a new text each time, as in play
            const auto start = Clock::now();
            kind.save(data);
            const auto handedOver = Clock::now();
            game::TextFileManager::FinishSaves();
            onFrame.push_back(Ms(handedOver - start));
            onDisk.push_back(Ms(Clock::now() - start));
        }
        const Spread f = SpreadOf(onFrame), d = SpreadOf(onDisk);
        std::printf("%-10s | %-36s | %5d | %7.3f %7.3f %7.3f | %7.3f %7.3f %7.3f\n", background ? "background" : "in frame",
                    kind.name, kind.files, f.median, f.p90, f.worst, d.median, d.p90, d.worst);
    }
    game::TextFileManager::SetBackgroundSaves(false);
}

}  // namespace

int SaveBench::Main(const std::vector<std::string>& args) {
    const int rounds = !args.empty() ? std::max(1, std::atoi(args[0].c_str())) : 50;
    // The save folder: the one given, else a fresh one next to the system's temporary files.
    std::string dir = args.size() > 1 ? args[1] : "";
    bool own = false;
    if (dir.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "bp-savebench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            return 1;
        }
        dir = pattern;
        own = true;
    }
    eng::Application::SetPersistentDataPath(dir);
    // The game logs every save; the bench measures the files, not the log.
    eng::Log::SetSink([](eng::LogLevel, std::string_view) {});
    std::printf("save cost in %s, %d rounds; milliseconds: until the save call returns (the frame's share)"
                " | until the files are in place\n",
                dir.c_str(), rounds);
    std::printf("%-10s | %-36s | %5s | %-23s | %s\n", "writing", "save", "files", "frame: median p90 worst",
                "on disk: median p90 worst");
    for (bool background : {false, true}) RunMode(background, rounds);
    if (own) {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    return 0;
}

}  // namespace bench
