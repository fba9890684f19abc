/*
 * Enters the ranking board, row, login and user label components in the engine's component
 * registry through one function. Register is given a type and no object, so what it learns must
 * come from the class itself, such as kTypeName and Describe.
 */
#include "ranking/RankingComponents.h"

#include "engine/Reflect.h"
#include "ranking/Loginsignin.h"
#include "ranking/Logout.h"
#include "ranking/OnlineMenuButton.h"
#include "ranking/PanelWorldRanking.h"
#include "ranking/PanelWorldRankingMenu.h"
#include "ranking/PanelWorldRankingMultiple.h"
#include "ranking/PanelWorldRankingStandard.h"
#include "ranking/QuickRanking.h"
#include "ranking/RankMultipleItem.h"
#include "ranking/RankStandardItem.h"
#include "ranking/getCurrentUser.h"

namespace game {

// A new component of this group needs its header included above and its own line here.
void RegisterRankingComponents() {
    eng::ComponentRegistry::Register<QuickRanking>();
    eng::ComponentRegistry::Register<PanelWorldRanking>();
    eng::ComponentRegistry::Register<PanelWorldRankingMenu>();
    eng::ComponentRegistry::Register<PanelWorldRankingMultiple>();
    eng::ComponentRegistry::Register<PanelWorldRankingStandard>();
    eng::ComponentRegistry::Register<RankMultipleItem>();
    eng::ComponentRegistry::Register<RankStandardItem>();
    eng::ComponentRegistry::Register<Loginsignin>();
    eng::ComponentRegistry::Register<Logout>();
    eng::ComponentRegistry::Register<getCurrentUser>();
    eng::ComponentRegistry::Register<OnlineMenuButton>();
}

}  // namespace game
