#pragma once
// The windowed game: opens the window, loads the scene, and each frame feeds the
// pointer and keyboard to the user interface and the game, advances the engine by
// the real frame time, draws the world and the canvases and plays the sound.
#include <chrono>

#include "engine/window/PictureStager.h"
#include "engine/window/WindowOptions.h"

namespace eng {

class GameLoop {
public:
    // Exit status: 0 after a normal end, 1 when the window or OpenGL failed, 3 when
    // the scene did not load, 4 when the screenshot could not be written, 5 when
    // the picture's moment could not be staged. `stager` serves --picture.
    static int Run(const WindowOptions& options, std::chrono::steady_clock::time_point processStart,
                   PictureStager* stager = nullptr);
};

}  // namespace eng
