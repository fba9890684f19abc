#pragma once
// Command-line options of the windowed game.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct PhonePreset {
    const char* name;
    int width;       // pixels
    int height;      // pixels
    int safeTop;     // pixels hidden at the top (notch, status bar)
    int safeBottom;  // pixels hidden at the bottom (gesture bar)
    float dpi;
};

struct WindowOptions {
    std::string scene;          // empty: the first of "main", "game", "machine", "demo" that exists
    std::string dataDir;        // empty: the default save folder
    int width = 720;            // game screen, pixels
    int height = 1280;
    int safeTop = 0;
    int safeBottom = 0;
    float dpi = 320.0f;
    bool phone = false;         // a fixed phone screen, scaled into the window
    float windowScale = 0.0f;   // window pixels per phone pixel; 0: fit the desktop
    float worldScale = 1.0f;    // the world's pixels per game pixel, each way; the interface keeps its own
    int windowWidth = 0;        // the first window's size, when given; the game fits in it
    int windowHeight = 0;
    std::string screenshot;     // write the picture after `frames` frames and quit
    int frames = 60;
    std::string picture;        // with a screenshot: the moment of play to stage first
    double seconds = 0.0;       // quit after this much real time; 0: run until closed
    bool stats = false;         // print frame rate, start-up time and memory at the end
    bool vsync = true;
    bool keepSettled = true;    // settled meshes drawn once and kept (off: every mesh every frame)
    bool gles = false;          // ask for OpenGL ES 3.0 instead of OpenGL 3.3 core
    bool mute = false;
    bool hidden = false;        // no visible window (screenshots, benchmarks)
    bool fullscreen = false;    // start on the whole display (F11 or Alt+Enter switch)
    std::optional<int> autoLevel;
    uint64_t seed = 1;
    bool verbose = false;
    bool debug = false;         // draw the developer read-outs (release builds hide them)
    bool help = false;

    struct Parsed;
    static Parsed Parse(int argc, char** argv);
    static Parsed Parse(const std::vector<std::string>& args);
    static std::string Usage();
    static const std::vector<PhonePreset>& Presets();
};

struct WindowOptions::Parsed {
    WindowOptions options;
    std::string error;  // empty when the arguments were understood
    bool ok() const { return error.empty(); }
};

}  // namespace eng
