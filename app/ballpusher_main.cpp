// The windowed game: the scene in an SDL window with OpenGL drawing, OpenAL sound
// and the pointer and keyboard routed through the user interface.
#include <chrono>
#include <cstdio>

#include "app/pictures/PictureStage.h"
#include "app/SaveFolder.h"
#include "app/runner/SimRunner.h"
#include "engine/Application.h"
#include "data/TextFileManager.h"
#include "engine/window/GameLoop.h"
#include "engine/window/WindowOptions.h"

namespace {
constexpr int kBadOption = 2;
}  // namespace

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    const eng::WindowOptions::Parsed parsed = eng::WindowOptions::Parse(argc, argv);
    if (!parsed.ok()) {
        std::fprintf(stderr, "ballpusher: %s\n", parsed.error.c_str());
        return kBadOption;
    }
    if (parsed.options.help) {
        std::fputs(eng::WindowOptions::Usage().c_str(), stdout);
        return 0;
    }
    // The game's saves belong to one copy at a time, for the life of the process.
    eng::DataFolderLock lock;
    if (!parsed.options.dataDir.empty()) eng::Application::SetPersistentDataPath(parsed.options.dataDir);
    if (demo::SaveFolder::UsedBy(parsed.options.scene))
        if (const int refused = demo::SaveFolder::Claim(lock, "ballpusher")) return refused;
    demo::SimRunner::RegisterAllComponents();
    // A frame must not wait for the disk: saves are written by a thread of their
    // own, and the ones still on their way are finished before the process ends.
    game::TextFileManager::SetBackgroundSaves(true);
    demo::PictureStage stage;
    const int status = eng::GameLoop::Run(parsed.options, start, &stage);
    game::TextFileManager::FinishSaves();
    return status;
}
