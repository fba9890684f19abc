#pragma once
// Runs the machine scene headless while the game's controller does not: a stand-in
// that sets the controller up just enough to supply ball objects (it stays inactive,
// so its own start-up and rules never run), drives every ball and croon wheel once
// per fixed step as the controller's loop would, fires the shooter, drops pending
// coloured balls and applies a small copy of the ball event rules (HarnessRules).
// The runner adds it to a machine scene; it is not scene data.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "app/harness/DebugTrials.h"
#include "app/harness/FieldWatch.h"
#include "app/harness/HarnessRules.h"
#include "app/harness/HarnessSettings.h"
#include "app/harness/MachineParts.h"
#include "app/harness/MachineStats.h"
#include "app/harness/PassWatch.h"
#include "app/harness/StuckWatch.h"
#include "engine/Object.h"
#include "playfield/Ball.h"

namespace demo {

class MachineHarness : public eng::ComponentOf<MachineHarness> {
public:
    static constexpr const char* kTypeName = "MachineHarness";
    static void Describe(eng::Fields<MachineHarness>&) {}

    MachineHarness() = default;
    MachineHarness(const MachineHarness& other);
    ~MachineHarness() override;

    HarnessSettings settings;

    // Sets the controller up and creates the ball objects. False when the scene has
    // no controller to stand in for.
    bool Bind(game::MainManager& mm);
    void FixedUpdate() override;
    void OnDestroy() override;

    bool done() const { return trials_ && trials_->done(); }
    const MachineStats& stats() const { return stats_; }
    // The chance walls that stand closed now, as `HarnessSettings::closedWalls` takes them.
    std::vector<int32_t> ClosedWalls() const;
    const MachineParts& parts() const { return parts_; }
    uint64_t step() const { return step_; }

    // From the ball-event observer and the zone probes.
    void OnBallEvent(const game::Ball& ball, game::Ball::EVENT e, const eng::GameObject* zone);
    void CountZone(const eng::GameObject& zone);

private:
    void HandleTap();
    void Prefill();
    void Record(const eng::GameObject& ball, int32_t event, const eng::GameObject& zone);
    // Which of the parts that come and go (lot block, chance walls) are shown, a bit each.
    uint64_t ShownParts() const;

    MachineParts parts_;
    MachineStats stats_;
    std::unique_ptr<HarnessRules> rules_;
    std::unique_ptr<DebugTrials> trials_;
    std::unique_ptr<StuckWatch> stuck_;
    std::unique_ptr<PassWatch> pass_;
    std::unique_ptr<FieldWatch> field_;
    std::unordered_map<const eng::GameObject*, uint32_t> ballIndex_;
    uint64_t step_ = 0;
    double now_ = 0.0;
    int64_t poolAtStart_ = 0;
    bool bound_ = false;
    uint64_t shownParts_ = 0;
};

}  // namespace demo
