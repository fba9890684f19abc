#pragma once
// A ball of the demo machine: reports the zone it falls into by the zone's tag and
// leaves play there, to be dropped again by its source.
#include "engine/Object.h"

namespace demo {

class DemoBall : public eng::ComponentOf<DemoBall> {
public:
    static constexpr const char* kTypeName = "DemoBall";
    static void Describe(eng::Fields<DemoBall>&) {}

    void OnTriggerEnter(eng::Collider& zone) override;
};

}  // namespace demo
