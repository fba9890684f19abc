#pragma once
// A small stand-in for the controller's ball event rules while the controller is
// not driving the machine: get areas pay, lost balls grow the jackpots, colour holes
// owe pending coloured balls, the JPC hole starts a chance, and a result hole fixes
// the chance's win, counted at its value. Walls close on Keep and open on jackpots.
#include <array>
#include <cstdint>
#include <random>
#include <unordered_map>

#include "app/harness/HarnessSettings.h"
#include "app/harness/MachineParts.h"
#include "app/harness/MachineStats.h"
#include "playfield/Ball.h"

namespace demo {

class HarnessRules {
public:
    HarnessRules(MachineParts& parts, MachineStats& stats, const HarnessSettings& settings);

    void OnBallEvent(game::Ball& ball, game::Ball::EVENT e, const eng::GameObject& zone, double now);
    // One fixed step: pending coloured balls, chance timers.
    void Step(uint64_t step, double now);

    bool chanceRunning() const { return chanceBall_ != nullptr; }
    eng::GameObject* chanceBall() const { return chanceBall_; }
    // Ends the chance now without touching its ball (a trial has taken it).
    void ForgetChance();
    static int32_t Multiplier(game::Ball::TYPE type);
    static bool IsResultTag(std::string_view tag);

private:
    void StartChance(game::Ball& ball, double now);
    void EndChance();
    void Result(game::Ball& ball, const eng::GameObject& zone, double now);
    void LoseBall();
    void Leave(game::Ball& ball, bool deleteBall);
    void SetFeedWheels(bool moving);
    void ShowWall(int32_t index, bool shown);

    MachineParts& parts_;
    MachineStats& stats_;
    const HarnessSettings& settings_;
    std::array<int32_t, 5> pending_{};  // Blue, Red, Purple, Black, Gold
    int32_t jp_, sjp_, exjp_;
    int32_t jpUp_ = 0, sjpUp_ = 0, exjpUp_ = 0;  // hundredths of a ball
    eng::GameObject* chanceBall_ = nullptr;
    double chanceStart_ = 0.0;
    double resultAt_ = -1.0;  // when the running chance's result was fixed
    std::minstd_rand random_;
};

}  // namespace demo
