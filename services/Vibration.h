#pragma once
// The bridge from the game to the device's vibration motor. The game core reaches
// it through CommonFunction::Vibrate (Bridge() is the vibrator registered there);
// the motor is the engine's Rumble, which the window layer fills with a game
// controller's rumble when one is attached. Without a motor a request does
// nothing; that is logged once, and again only after a motor has worked meanwhile.
#include <cstdint>

#include "core/Vibrator.h"

namespace game {

class Vibration {
public:
    Vibration() = delete;

    // Vibrates for `milliseconds`.
    static void Vibrate(int64_t milliseconds);
    // This bridge as the game core's vibrator.
    static Vibrator& Bridge();

private:
    static inline bool s_reportedNoMotor = false;
};

}  // namespace game
