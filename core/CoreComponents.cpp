/*
 * Enters the core component types into the engine's registry in a single call, which has to come
 * before a scene naming them is loaded; a new core component type needs its own line here.
 */
#include "core/CoreComponents.h"

#include "core/ControllerButton.h"
#include "core/MainManager.h"
#include "data/DailyBonusItem.h"
#include "data/DailyBonusManager.h"
#include "data/TextFileManager.h"
#include "data/UserDataManager.h"
#include "engine/Reflect.h"
#include "menus/PanelBallPusher.h"

namespace game {

void RegisterCoreComponents() {
    eng::ComponentRegistry::Register<MainManager>();
    eng::ComponentRegistry::Register<ControllerButton>();
    eng::ComponentRegistry::Register<UserDataManager>();
    eng::ComponentRegistry::Register<TextFileManager>();
    eng::ComponentRegistry::Register<DailyBonusManager>();
    eng::ComponentRegistry::Register<DailyBonusItem>();
    eng::ComponentRegistry::Register<PanelBallPusher>();
}

}  // namespace game
