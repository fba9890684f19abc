#include "app/GameRegistry.h"

#include "engine/components/EngineComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "playfield/PlayfieldComponents.h"

namespace game {

void RegisterComponents() {
    eng::RegisterEngineComponents();
    eng::RegisterPhysicsComponents();
    RegisterPlayfieldComponents();
}

}  // namespace game
