#pragma once
// The vibration motor of the machine the game runs on: a phone's vibrator, or the
// rumble of a game controller on the desktop. The window layer installs the real
// one for as long as it runs; until then every request finds no motor.
//
// Header only: the core engine has no platform code to link, and the windowed
// layer brings the implementation.
#include <cstdint>

namespace eng {

class Rumble {
public:
    virtual ~Rumble() = default;

    // Runs the motor for `milliseconds`. False when there is no motor to run, so the
    // caller can tell a request that was felt from one that was dropped.
    virtual bool Play(int64_t milliseconds) = 0;

    // The installed motor, or the one that is never there.
    static Rumble& Current();
    // Installs `rumble` (none: back to no motor) and answers the one it replaces, so
    // that a scoped owner can put it back.
    static Rumble* Install(Rumble* rumble) {
        Rumble* previous = installed_;
        installed_ = rumble;
        return previous;
    }

private:
    static inline Rumble* installed_ = nullptr;
};

// The default: no motor, every request dropped.
class NoRumble final : public Rumble {
public:
    bool Play(int64_t /*milliseconds*/) override { return false; }
};

inline Rumble& Rumble::Current() {
    static NoRumble none;
    return installed_ ? *installed_ : none;
}

}  // namespace eng
