#include "menus/MenusComponents.h"

#include "engine/Reflect.h"
#include "menus/CollectionCell.h"
#include "menus/CollectionItem.h"
#include "menus/CollectionView.h"
#include "menus/CustomItem.h"
#include "menus/FairPlayButton.h"
#include "menus/PanelFairPlay.h"
#include "menus/SafeAreaPanel.h"

namespace game {

// The main play panel is registered with the game core, which finds it at start.
void RegisterMenusComponents() {
    eng::ComponentRegistry::Register<CustomItem>();
    eng::ComponentRegistry::Register<CollectionItem>();
    eng::ComponentRegistry::Register<CollectionCell>();
    eng::ComponentRegistry::Register<CollectionView>();
    eng::ComponentRegistry::Register<PanelFairPlay>();
    eng::ComponentRegistry::Register<FairPlayButton>();
    eng::ComponentRegistry::Register<SafeAreaPanel>();
}

}  // namespace game
