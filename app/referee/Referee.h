#pragma once
// Watches the game's own controller every fixed step for what must always hold
// over long play: states that end, payouts that release what their result
// promised and show it, devices at rest in normal play, a ball pool that adds up,
// balls that stay in the machine and keep moving, pending counts that never go
// below zero, and a jackpot history that agrees with what was paid. Every broken
// rule is a violation, counted by kind; the first few are kept with their time and
// state. Allocates when it binds and when it reports, never in a step.
#include <array>
#include <cstdarg>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "app/harness/FieldWatch.h"
#include "app/harness/HarnessSettings.h"
#include "app/harness/MachineStats.h"
#include "app/harness/StuckWatch.h"
#include "core/Constants.h"
#include "core/MainManager.h"
#include "data/UserDataManager.h"

namespace game {
class BallSource;
}

namespace demo {

struct RefereeSettings {
    // Longest stay in one state, seconds. Chances wait for their ball to reach a
    // result hole, prompts for the player; 180 s is several times the longest
    // stay seen over long sweeps. A payout waits for its last ball to pass a
    // pay-finish gate, up to 100 s after the release ends.
    double stateLimit = 180.0;
    double payLimit = 300.0;     // DONUT_PUSH and SPLASH_PAY
    double stuckSeconds = 60.0;  // a ball still for this long where nothing moves it
    // A payout ball that finds every ball object in play waits for one; the field
    // frees several a second, so a long wait means the machine is clogged.
    double ballWaitLimit = 10.0;
    int64_t maxBallsInPlay = game::Constants::Value::MaxBallNum;
    // Around the catch-all under the machine, units: a ball beyond it in x or z, or
    // below it, has left the machine. Found from the scene's "Abyss" when it has one.
    float boundsMin[3] = {-15.0f, -7.5f, -19.0f};
    float boundsMax[3] = {15.0f, 40.0f, 11.0f};
};

class Referee {
public:
    enum class Kind : uint8_t {
        StateTooLong,       // a state other than Nomal outlasted its limit
        PayoutShort,        // back in Nomal with fewer balls released than promised
        PayoutOver,         // more balls released than promised
        PayLabel,           // "Pay:" shows something other than what is left to release
        PayoutBallWaiting,  // a payout ball waited too long for a free ball object
        DeviceOut,          // in Nomal: a payout device, its pusher or release still out
        PushButton,         // the donut push button shown outside DONUT_READY
        PoolMismatch,       // pool ≠ pool at start − shots from the pool + paid
        BallOutOfBounds,    // a ball beyond the machine's bounds
        BallEscaped,        // a ball fell into the catch-all under the machine
        BallStuck,          // a ball at rest too long where no mechanism moves it
        PendingNegative,    // a pending count, payrem or the held-back part below zero
        TooManyBalls,       // more ball objects in play than allowed, or none left free
        ResultMismatch,     // the jackpot result panel disagrees with the payout
        HistoryMismatch,    // the jackpot history disagrees with the payout
        Count
    };
    static constexpr size_t kKindCount = static_cast<size_t>(Kind::Count);
    static std::string_view KindName(Kind kind);

    struct Violation {
        Kind kind = Kind::StateTooLong;
        double time = 0.0;  // simulated seconds
        game::MainManager::GAME_STATE state = game::MainManager::GAME_STATE::Init;
        std::array<char, 96> detail{};
    };
    static constexpr size_t kKeptViolations = 20;

    explicit Referee(game::MainManager& mm, const RefereeSettings& settings = {});
    Referee(const Referee&) = delete;
    Referee& operator=(const Referee&) = delete;

    // The runner forwards what the controller reports.
    void OnBallEvent(const game::Ball& ball, game::Ball::EVENT e, const eng::GameObject* zone);
    void OnShot(bool fromPool);
    // After every fixed step, with the simulated time at its end.
    void AfterStep(double now);

    int64_t total() const { return total_; }
    int64_t count(Kind kind) const { return counts_[static_cast<size_t>(kind)]; }
    int64_t shots() const { return shots_; }
    int64_t shotsFromPool() const { return shotsFromPool_; }
    int64_t paid() const { return paid_; }
    nlohmann::json ToJson() const;

private:
    using GS = game::MainManager::GAME_STATE;
    struct PayoutWatch {
        std::vector<game::BallSource*> sources;
        bool running = false;
        bool overReported = false;
        int64_t promised = 0;
        int64_t releasedAtStart = 0;  // the sources' release count when the payout began
        int64_t lastReleased = 0;     // the sources' release count after the last step
    };
    // A lasting fault counts once, until it clears.
    enum class Latch : uint8_t { State, PayLabel, Device, Button, Pool, Pending, Balls, DonutWait, SplashWait, Count };

    void Start();
    void FindBounds();
    bool WheelHeld() const;
    void WatchState(double now);
    void WatchPayout(PayoutWatch& payout, bool donut, double now);
    void WatchPayLabel(int64_t left, int64_t leftBefore, double now);
    void WatchDevicesAtRest(double now);
    void WatchPool(double now);
    void WatchPending(double now);
    void WatchBalls(double now);
    void WatchResult(double now);
    void LatchCheck(Latch latch, bool bad, Kind kind, double now, const char* format, ...)
        __attribute__((format(printf, 6, 7)));
    void Report(Kind kind, double now, const char* format, ...) __attribute__((format(printf, 4, 5)));
    void Record(Kind kind, double now, const char* format, va_list args) __attribute__((format(printf, 4, 0)));

    game::MainManager& mm_;
    RefereeSettings settings_;
    bool started_ = false;
    GS state_ = GS::Init;
    bool entered_ = false;  // the state changed in this step
    double stateSince_ = 0.0;
    std::array<double, game::MainManager::kGameStateCount> longest_{};
    PayoutWatch donut_;
    PayoutWatch splash_;
    int64_t splashGet_ = 0;   // paid while the splash payout runs
    int64_t splashWin_ = 0;   // the last splash payout's promise
    bool resultShown_ = false;
    game::UserDataManager::JPRanking historyBefore_{};
    int64_t poolAtStart_ = 0;
    int64_t shots_ = 0;
    int64_t shotsFromPool_ = 0;
    int64_t paid_ = 0;
    double escapeTime_ = 0.0;  // the end of the last step: events come within the next
    std::vector<uint8_t> escapedSeen_;  // by ball object: reported out of bounds while in play
    int64_t peakBalls_ = 0;
    HarnessSettings stuckSettings_;
    MachineStats stuckStats_;
    StuckWatch stuck_{stuckStats_, stuckSettings_};
    std::optional<FieldWatch> field_;  // the pusher's carpet, where balls rest between strokes
    int64_t stuckSeen_ = 0;
    uint64_t steps_ = 0;
    double lastStepTime_ = 0.0;
    std::array<bool, static_cast<size_t>(Latch::Count)> latched_{};
    std::array<int64_t, kKindCount> counts_{};
    int64_t total_ = 0;
    std::array<Violation, kKeptViolations> kept_{};
    size_t keptCount_ = 0;
};

}  // namespace demo
