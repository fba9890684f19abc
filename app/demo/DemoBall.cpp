#include "app/demo/DemoBall.h"

#include <string_view>

#include "engine/physics/Collider.h"
#include "engine/scene/EventTally.h"

namespace demo {
namespace {

struct ZoneEvent {
    std::string_view tag;
    std::string_view event;
};

// Zone tags and the ball events they stand for, as the game's balls read them.
constexpr ZoneEvent kZoneEvents[] = {
    {"GetArea", "Get"},
    {"GetArea10", "Get10"},
    {"DeleteArea", "Delete"},
};

}  // namespace

void DemoBall::OnTriggerEnter(eng::Collider& zone) {
    if (!gameObject().activeInHierarchy()) return;  // already left play in this step
    for (const ZoneEvent& z : kZoneEvents) {
        if (!zone.gameObject().CompareTag(z.tag)) continue;
        eng::EventTally::Count(z.event);
        transform().SetPosition({0.0f, 0.0f, -10.0f});
        gameObject().SetActive(false);
        return;
    }
}

}  // namespace demo
