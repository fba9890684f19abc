#include "app/GameRegistry.h"

#include "core/CoreComponents.h"
#include "engine/components/EngineComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "playfield/PlayfieldComponents.h"
#include "presentation/PresentationComponents.h"

namespace game {

void RegisterComponents() {
    eng::RegisterEngineComponents();
    eng::RegisterPhysicsComponents();
    RegisterPlayfieldComponents();
    RegisterPresentationComponents();
    RegisterCoreComponents();
}

}  // namespace game
