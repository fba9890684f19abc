#pragma once
// The SDL window with its OpenGL context: OpenGL 3.3 core, or OpenGL ES 3.0 when
// asked or when no desktop context can be had.
#include <string>

#include "engine/Math.h"
#include "engine/gfx/ShaderSource.h"

struct SDL_Window;

namespace eng {

struct WindowSettings {
    std::string title = "Ball Pusher";
    int width = 720;   // window pixels
    int height = 1280;
    bool hidden = false;
    bool vsync = true;
    bool gles = false;
    bool fullscreen = false;  // the whole display, at the desktop's own mode
};

class GameWindow {
public:
    GameWindow() = default;
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // False with the reason in `error` (no display, no suitable OpenGL).
    bool Open(const WindowSettings& settings, std::string& error);
    void Swap();
    Vec2 drawableSize() const;  // pixels
    Vec2 windowSize() const;    // window coordinates (points)
    Vec2 position() const;      // of the top left corner on the desktop, window coordinates
    ShaderDialect dialect() const { return dialect_; }
    const std::string& description() const { return description_; }
    SDL_Window* handle() const { return window_; }
    // Between a window and the whole display (at the desktop's own mode).
    void ToggleFullscreen();
    bool fullscreen() const;
    // The desktop area a window may take, in window coordinates; zero when unknown.
    // Starts the video subsystem if need be: before it runs nothing is known.
    static Vec2 UsableDesktop();

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    ShaderDialect dialect_ = ShaderDialect::Gl33;
    std::string description_;
};

}  // namespace eng
