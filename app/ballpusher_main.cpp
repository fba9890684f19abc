// The windowed game: the scene in an SDL window with OpenGL drawing, OpenAL sound
// and the pointer and keyboard routed through the user interface.
#include <chrono>
#include <cstdio>

#include "app/pictures/PictureStage.h"
#include "app/runner/SimRunner.h"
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
    demo::SimRunner::RegisterAllComponents();
    // A frame must not wait for the disk: saves are written by a thread of their
    // own, and the ones still on their way are finished before the process ends.
    game::TextFileManager::SetBackgroundSaves(true);
    demo::PictureStage stage;
    const int status = eng::GameLoop::Run(parsed.options, start, &stage);
    game::TextFileManager::FinishSaves();
    return status;
}
