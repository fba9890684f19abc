#pragma once
// The device's vibration motor as the game sees it. The platform service implements
// it and registers itself with CommonFunction::SetVibrator; without one, vibration
// requests are dropped.
#include <cstdint>

namespace game {

class Vibrator {
public:
    virtual ~Vibrator() = default;
    virtual void Vibrate(int64_t milliseconds) = 0;
};

}  // namespace game
