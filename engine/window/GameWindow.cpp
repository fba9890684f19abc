/*
 * Opens an SDL window, gives it an OpenGL context and answers questions about its size and state.
 * Open does the work in a fixed order: video subsystem, then window and context together for one
 * OpenGL flavour after the other, then the function pointers, which need the context to be
 * current. The sizes, position and Swap use the window handle directly, so they belong after a
 * successful Open, while the fullscreen calls test for a window first.
 */
#include "engine/window/GameWindow.h"

#include <SDL.h>

#include <cstring>

#include "engine/gfx/GlApi.h"

namespace eng {
namespace {

void* ProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

}  // namespace

// The context goes before the window it was made for. This also cleans up after an Open that
// failed late, since that leaves its window and context in the members.
GameWindow::~GameWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vec2 GameWindow::UsableDesktop() {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Vec2(0.0f);
    SDL_Rect r{};
    // Only display 0 is asked, here and in Open.
    if (SDL_GetDisplayUsableBounds(0, &r) != 0) return Vec2(0.0f);
    return Vec2(static_cast<float>(r.w), static_cast<float>(r.h));
}

bool GameWindow::Open(const WindowSettings& s, std::string& error) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return false;
    }
    // With no display SDL falls back to drivers that show nothing; a game nobody can
    // see would run for ever. Those drivers stay available when asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible = driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (invisible && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        error = "no display (set DISPLAY, or run build/ballpusher-sim for a headless game)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // Hidden wins over fullscreen. With high density allowed, the drawable may have more pixels
    // than the window has points.
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (s.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN) |
                         (s.fullscreen && !s.hidden ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Centred in the desktop's usable area, clear of its panels, rather than on the whole display.
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    // A window larger than the usable area keeps SDL's own centring. Otherwise, with a usable area
    // of 1600x1400 at (60, 0), a 720x1280 window goes to x = 60 + 880 / 2 = 500 and y = 60.
    if (SDL_Rect usable{}; SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w >= s.width && usable.h >= s.height) {
        x = usable.x + (usable.w - s.width) / 2;
        y = usable.y + (usable.h - s.height) / 2;
    }
    struct Attempt {
        ShaderDialect dialect;
        int profile, major, minor;
        const char* name;
    };
    const Attempt desktop{ShaderDialect::Gl33, SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "OpenGL 3.3 core"};
    const Attempt mobile{ShaderDialect::Es30, SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "OpenGL ES 3.0"};
    // The preferred flavour comes first and the other is the fallback, whichever way `gles` is
    // set.
    const Attempt attempts[2] = {s.gles ? mobile : desktop, s.gles ? desktop : mobile};
    for (const Attempt& a : attempts) {
        // SDL reads these attributes when it creates the window as well as the context, so they
        // are set first and each attempt gets a window of its own.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        window_ = SDL_CreateWindow(s.title.c_str(), x, y, s.width, s.height, flags);
        if (!window_) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (context_) {
            dialect_ = a.dialect;
            description_ = a.name;
            break;
        }
        // This text stays in `error` even if the next attempt succeeds, so only the return value
        // tells success.
        error = std::string("no ") + a.name + " context: " + SDL_GetError();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (!context_) return false;
    SDL_GL_MakeCurrent(window_, context_);
    // The swap interval applies to the current context, hence after SDL_GL_MakeCurrent.
    SDL_GL_SetSwapInterval(s.vsync ? 1 : 0);
    std::string missing;
    if (!gl::Load(ProcAddress, missing)) {
        error = "OpenGL lacks " + missing;
        return false;
    }
    const auto* renderer = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(gl::GetString(GL_VERSION));
    description_ += std::string(" (") + (renderer ? renderer : "?") + ", " + (version ? version : "?") + ")";
    return true;
}

void GameWindow::Swap() { SDL_GL_SwapWindow(window_); }

bool GameWindow::fullscreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the bit of plain SDL_WINDOW_FULLSCREEN, so the whole
    // mask is compared rather than tested for non-zero.
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void GameWindow::ToggleFullscreen() {
    if (window_) SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

Vec2 GameWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return Vec2(static_cast<float>(w), static_cast<float>(h));
}

Vec2 GameWindow::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return Vec2(static_cast<float>(w), static_cast<float>(h));
}

Vec2 GameWindow::position() const {
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    return Vec2(static_cast<float>(x), static_cast<float>(y));
}

}  // namespace eng
