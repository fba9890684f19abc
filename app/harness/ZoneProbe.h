#pragma once
// Rides on every ball object of the headless runner and tells the machine harness
// about the zones a ball enters that the ball does not report to the controller
// itself (recolour gates, the lift exit, pay-finish checkers, sensors). Reported
// zones reach the harness through the controller's ball-event observer instead, so
// that a ball taken out of play by its own report is still counted.
#include <string_view>

#include "engine/Object.h"

namespace demo {

class MachineHarness;

class ZoneProbe : public eng::ComponentOf<ZoneProbe> {
public:
    static constexpr const char* kTypeName = "ZoneProbe";
    static void Describe(eng::Fields<ZoneProbe>&) {}

    static MachineHarness* harness;

    void OnTriggerEnter(eng::Collider& other) override;

    // True for the tags a ball reports to the controller.
    static bool IsReportedTag(std::string_view tag);
};

}  // namespace demo
