#pragma once
// The data folder of the game's saves, claimed by the program that plays the game
// (the window or the headless runner) before it starts: one copy per folder, and an
// unwritable folder said once at the start and shown in the game.
#include <string_view>

#include "engine/DataFolderLock.h"

namespace demo {

class SaveFolder {
public:
    static constexpr int kInUse = 6;  // exit code of a refused second copy

    // Whether the scene named on the command line (empty: the default) saves.
    static bool UsedBy(std::string_view scene);
    // Takes the persistent data folder into `lock`: 0, or kInUse after telling the
    // player why on stderr. An unwritable folder is said there too, and the game is
    // told to show it.
    static int Claim(eng::DataFolderLock& lock, std::string_view program);
};

}  // namespace demo
