#pragma once
// The vibration bridge of the other mobile platform, kept so that callers written
// for it compile everywhere. Here it does nothing: vibration goes through Vibration.
#include <cstdint>

namespace game {

class VibrationPlugin {
public:
    VibrationPlugin() = delete;

    static void PlayVibration(int32_t /*frequency*/) {}
};

}  // namespace game
