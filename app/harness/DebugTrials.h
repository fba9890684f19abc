#pragma once
// Fires one debug source again and again into a quiet machine, one ball at a time,
// and records which result hole of the chance's wheel each ball reaches and how
// long it took.
#include <string>
#include <vector>

#include "app/harness/HarnessSettings.h"
#include "app/harness/MachineParts.h"
#include "app/harness/MachineStats.h"

namespace demo {

class HarnessRules;

class DebugTrials {
public:
    DebugTrials(MachineParts& parts, MachineStats& stats, const HarnessSettings& settings, HarnessRules& rules);

    bool active() const { return source_ != nullptr || probe_; }
    bool done() const { return active() && stats_.trials >= settings_.trials && !ball_ && !armed_; }
    void Step(double now, int64_t ballsInPlay);
    // Every reported zone entry; the first result hole of the chance's wheel ends a trial.
    void OnZone(const eng::GameObject& ball, const eng::GameObject& zone, double now);

    // Result tags of the wheel a debug source feeds.
    static std::vector<std::string> ResultTags(const std::string& chance);

private:
    void Finish(const std::string& hole, const std::string& name, double now, TrialRecord r);
    void Follow(double now);
    // Where the ball was against the wheel whose hole took it: when it came within the
    // wheel's reach and how far round the wheel's axis it went from there.
    void MeasureOnWheel(const eng::GameObject& zone, TrialRecord& r) const;

    MachineParts& parts_;
    MachineStats& stats_;
    const HarnessSettings& settings_;
    HarnessRules& rules_;
    game::BallSource* source_ = nullptr;
    bool probe_ = false;
    std::vector<std::string> holes_;
    eng::GameObject* ball_ = nullptr;  // the running trial's ball
    bool armed_ = false;               // the source is about to generate
    double start_ = 0.0;
    double quietSince_ = -1.0;
    int traceStep_ = 0;
    std::vector<eng::Vec3> path_;      // the running trial's ball, every step; reserved for the timeout
    double restSince_ = -1.0;          // probes: since when it has been below the resting speed
    double restAt_ = -1.0;             // probes: when it came to rest for good (so far)
};

}  // namespace demo
