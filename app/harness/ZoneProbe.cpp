/*
 * Passes a ball's zone entries on to the one shared harness pointer, leaving out untagged zones
 * and those counted through the ball's own report.
 */
#include "app/harness/ZoneProbe.h"

#include "app/harness/MachineHarness.h"
#include "engine/physics/Collider.h"

namespace demo {

MachineHarness* ZoneProbe::harness = nullptr;

bool ZoneProbe::IsReportedTag(std::string_view tag) {
    static constexpr std::string_view kLiteral[] = {"GetArea", "GetArea10", "DeleteArea"};
    for (std::string_view t : kLiteral)
        if (tag == t) return true;
    // Every hole of a lottery or chance wheel reports: LCB_*, Lot2_*, JPC_*, SJP*, EXJPC_*.
    static constexpr std::string_view kPrefixes[] = {"LCB_", "Lot2_", "JPC_", "SJP", "EXJPC_"};
    // SJP_Win100 matches the SJP prefix but is not a reported tag, so its entries are counted from
    // here.
    for (std::string_view p : kPrefixes)
        if (tag.starts_with(p)) return tag != "SJP_Win100";
    return false;
}

void ZoneProbe::OnTriggerEnter(eng::Collider& other) {
    const eng::GameObject& zone = other.gameObject();
    // Letting a reported tag through would count that entry twice.
    if (!harness || IsReportedTag(zone.tag()) || zone.tag() == "Untagged") return;
    harness->CountZone(zone);
}

}  // namespace demo
