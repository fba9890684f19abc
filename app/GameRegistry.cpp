/*
 * Gathers the registration calls of the engine, its physics and the parts of the game, so that one
 * call makes their component types known; it has to run before a scene naming them loads.
 */
#include "app/GameRegistry.h"

#include "core/CoreComponents.h"
#include "engine/components/EngineComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "menus/MenusComponents.h"
#include "playfield/PlayfieldComponents.h"
#include "presentation/PresentationComponents.h"
#include "ranking/RankingComponents.h"
#include "services/ServicesComponents.h"

namespace game {

void RegisterComponents() {
    eng::RegisterEngineComponents();
    eng::RegisterPhysicsComponents();
    RegisterPlayfieldComponents();
    RegisterPresentationComponents();
    RegisterCoreComponents();
    RegisterServicesComponents();
    RegisterRankingComponents();
    RegisterMenusComponents();
}

}  // namespace game
