#pragma once
// Vibration on the desktop: the rumble motors of the first attached game controller
// that has them. Made by the window layer after SDL is up; it installs itself as
// the engine's Rumble for its lifetime and puts the previous one back when it goes.
// Controllers plugged in or out while the game runs are picked up at the next
// request, as the window loop pumps SDL's events.
#include <cstdint>

#include "engine/platform/Rumble.h"

struct _SDL_GameController;

namespace eng {

struct SdlRumbleDef {
    uint16_t lowFrequency = 0xFFFF;   // strength of the low-frequency motor, 0 to 65535
    uint16_t highFrequency = 0xFFFF;  // strength of the high-frequency motor, 0 to 65535
};

class SdlRumble final : public Rumble {
public:
    explicit SdlRumble(const SdlRumbleDef& def = {});
    ~SdlRumble() override;
    SdlRumble(const SdlRumble&) = delete;
    SdlRumble& operator=(const SdlRumble&) = delete;

    // False when SDL has no game controller subsystem or no attached controller can
    // rumble.
    bool Play(int64_t milliseconds) override;

private:
    // The open controller if it is still attached, else the first attached one with
    // rumble motors; none when there is no such controller.
    _SDL_GameController* Controller();
    void Close();

    SdlRumbleDef def_;
    _SDL_GameController* controller_ = nullptr;
    Rumble* previous_ = nullptr;
    bool subsystem_ = false;  // this object started the game controller subsystem
};

}  // namespace eng
