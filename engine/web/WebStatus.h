#pragma once
// What the page can ask the running game (its tests and figures read it): frames
// drawn, time in the engine, the first frame's time, the pointer, the pause and the
// sound output's state, and whatever the program adds about its game. The page reads it as JSON through Module.ballpusherStatus().
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>

namespace eng {

class Engine;

class WebStatus {
public:
    using Provider = std::function<void(Engine& engine, nlohmann::json& status)>;
    // The program's own figures, added to every answer.
    static void SetProvider(Provider provider);

    // Called by the browser's game loop.
    static void Install();
    static void AddEngineMs(double ms, uint64_t steps);
    static void FrameDrawn(Engine& engine);
    static void SetPaused(bool paused);
};

}  // namespace eng
