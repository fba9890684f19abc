// The vibration bridge: the game's vibration call reaches the installed motor, and
// without a motor it is dropped with one log line.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/CommonFunction.h"
#include "engine/Log.h"
#include "engine/platform/Rumble.h"
#include "services/ServicesComponents.h"
#include "services/Vibration.h"
#include "services/VibrationPlugin.h"

namespace {

using game::Vibration;

// Stands in for the platform's motor: it notes the requested durations in order and answers with
// `works`, so one class can play both a working motor and an interface whose calls fail.
class RecordingRumble final : public eng::Rumble {
public:
    bool Play(int64_t milliseconds) override {
        played.push_back(milliseconds);
        return works;
    }
    std::vector<int64_t> played;
    bool works = true;
};

class VibrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousVibrator_ = game::CommonFunction::vibrator();
        // The vibrator and the installed rumble outlive a single test, so the earlier ones are
        // kept and put back in TearDown. Otherwise later code could reach this fixture's motor
        // after it is destroyed.
        previousRumble_ = eng::Rumble::Install(&motor);
    }
    void TearDown() override {
        eng::Rumble::Install(previousRumble_);
        game::CommonFunction::SetVibrator(previousVibrator_);
    }
    static size_t NoMotorLines(const eng::LogCapture& log) {
        return static_cast<size_t>(std::count_if(log.entries().begin(), log.entries().end(), [](const eng::LogEntry& e) {
            return e.text.find("no vibration motor") != std::string::npos;
        }));
    }
    RecordingRumble motor;

private:
    game::Vibrator* previousVibrator_ = nullptr;
    eng::Rumble* previousRumble_ = nullptr;
};

TEST_F(VibrationTest, GameVibrationCallRunsTheMotorForItsDuration) {
    game::RegisterServicesComponents();
    ASSERT_EQ(game::CommonFunction::vibrator(), &Vibration::Bridge());
    game::CommonFunction::Vibrate(100);
    // 5 << 33 is 42949672960, whose low 32 bits are all zero, so a cut to 32 bits anywhere on the
    // way would record 0 instead.
    Vibration::Vibrate(int64_t{5} << 33);
    EXPECT_EQ(motor.played, (std::vector<int64_t>{100, int64_t{5} << 33}));
    game::VibrationPlugin::PlayVibration(3);  // the other platform's bridge does nothing
    EXPECT_EQ(motor.played.size(), 2u);
}

TEST_F(VibrationTest, WithoutAMotorRequestsAreDroppedAndLoggedOnce) {
    RecordingRumble noController;  // a motor interface with nothing attached
    noController.works = false;
    for (eng::Rumble* missing : {static_cast<eng::Rumble*>(nullptr), static_cast<eng::Rumble*>(&noController)}) {
        SCOPED_TRACE(missing ? "nothing attached" : "nothing installed");
        // A working call comes first, so that the loss reported in the previous pass does not
        // silence the line expected in this one.
        eng::Rumble::Install(&motor);
        Vibration::Vibrate(1);
        eng::Rumble::Install(missing);
        eng::LogCapture log;
        for (int i = 0; i < 5; ++i) Vibration::Vibrate(100);
        EXPECT_EQ(NoMotorLines(log), 1u);

        // Once a motor has worked meanwhile, losing it is reported again.
        eng::Rumble::Install(&motor);
        Vibration::Vibrate(100);
        eng::Rumble::Install(missing);
        Vibration::Vibrate(100);
        Vibration::Vibrate(100);
        // The capture spans the whole pass, so this is the total: one line from the five calls
        // above and one from the second loss.
        EXPECT_EQ(NoMotorLines(log), 2u);
    }
}

}  // namespace
