/*
 * Passes vibration requests to the engine's current rumble, whether they come directly or through
 * the Vibrator adapter, so both ways share one flag for the log message.
 */
#include "services/Vibration.h"

#include "engine/Log.h"
#include "engine/platform/Rumble.h"

namespace game {

namespace {

class RumbleVibrator final : public Vibrator {
public:
    void Vibrate(int64_t milliseconds) override { Vibration::Vibrate(milliseconds); }
};

}  // namespace

void Vibration::Vibrate(int64_t milliseconds) {
    if (eng::Rumble::Current().Play(milliseconds)) {
        s_reportedNoMotor = false;
        return;
    }
    // Chances vibrate in bursts; one line says it all.
    if (s_reportedNoMotor) return;
    s_reportedNoMotor = true;
    eng::Log::Info("Vibration: no vibration motor; vibration requests are ignored");
}

Vibrator& Vibration::Bridge() {
    // Built at the first call and the same object afterwards, so callers may keep its address.
    static RumbleVibrator bridge;
    return bridge;
}

}  // namespace game
