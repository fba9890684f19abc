/*
 * Plays vibration requests on a game controller through SDL. The object installs itself as the
 * current motor while it lives and puts the earlier one back at the end. A controller is looked
 * for only when a request comes, then kept open for later ones.
 */
#include "engine/platform_sdl/SdlRumble.h"

#include <SDL.h>

#include <algorithm>
#include <limits>
#include <string>

#include "engine/Log.h"

namespace eng {

SdlRumble::SdlRumble(const SdlRumbleDef& def) : def_(def) {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
        // Remembers that this object started the subsystem, so that the destructor does not shut
        // down one it found running.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) subsystem_ = true;
        else Log::Info(std::string("SdlRumble: no game controller support: ") + SDL_GetError());
    }
    previous_ = Rumble::Install(this);
}

SdlRumble::~SdlRumble() {
    Rumble::Install(previous_);
    // The controller is closed while its subsystem is still up.
    Close();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlRumble::Play(int64_t milliseconds) {
    SDL_GameController* controller = Controller();
    if (!controller) return false;
    // A duration of 0 stops the motors, which is what a non-positive request means.
    const auto duration = static_cast<Uint32>(
        std::clamp<int64_t>(milliseconds, 0, static_cast<int64_t>(std::numeric_limits<Uint32>::max())));
    const bool running = milliseconds > 0;
    return SDL_GameControllerRumble(controller, running ? def_.lowFrequency : 0, running ? def_.highFrequency : 0,
                                    duration) == 0;
}

SDL_GameController* SdlRumble::Controller() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return nullptr;
    // Once the kept controller is detached, the search below runs again, so one plugged in later
    // is found at the next request.
    if (controller_ && SDL_GameControllerGetAttached(controller_)) return controller_;
    Close();
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* candidate = SDL_GameControllerOpen(i);
        if (!candidate) continue;
        // The first controller that can rumble wins; others opened on the way are closed again.
        if (SDL_GameControllerHasRumble(candidate)) {
            controller_ = candidate;
            const char* name = SDL_GameControllerName(candidate);
            Log::Info(std::string("SdlRumble: vibrating through ") + (name ? name : "a game controller"));
            return controller_;
        }
        SDL_GameControllerClose(candidate);
    }
    return nullptr;
}

void SdlRumble::Close() {
    if (controller_) SDL_GameControllerClose(controller_);
    controller_ = nullptr;
}

}  // namespace eng
