/*
 * Decides whether a run needs the saves folder and claims it through the caller's lock, turning
 * the outcome into an exit code and a writable flag.
 */
#include "app/SaveFolder.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/Application.h"

namespace demo {

bool SaveFolder::UsedBy(std::string_view scene) {
    if (scene.empty()) return true;
    // The stem drops the folder and the last extension: scenes/game.json matches,
    // scenes/game2.json does not.
    return std::filesystem::path(scene).stem() == "game";
}

int SaveFolder::Claim(eng::DataFolderLock& lock, std::string_view program) {
    // A string_view need not end in a null, which %s requires.
    const std::string name(program);
    switch (lock.Acquire(eng::Application::persistentDataPathSetting())) {
        case eng::DataFolderLock::Outcome::Held:
            eng::Application::SetSavesWritable(true);
            return 0;
        case eng::DataFolderLock::Outcome::InUse:
            std::fprintf(stderr, "%s: %s\n", name.c_str(), lock.message().c_str());
            return kInUse;
        case eng::DataFolderLock::Outcome::Unwritable:
            std::fprintf(stderr, "%s: %s\n", name.c_str(), lock.message().c_str());
            eng::Application::SetSavesWritable(false);
            return 0;
    }
    return 0;
}

}  // namespace demo
