/*
 * Runs the daily gift from the saved day flag: 1 lets the reward menu open, and an earned reward
 * sets it to 0 and saves it. ShowRewardAd only starts the advert; the balls are added in
 * GetDailyAdReward, which is static and reaches the game through MainManager::inst.
 */
#include "services/DailyAdReward.h"

#include "core/MainManager.h"
#include "core/Saturating.h"
#include "data/UserDataManager.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "services/AdMob.h"

namespace game {

namespace {

void Show(eng::GameObject* obj, bool active) {
    if (obj) obj->SetActive(active);
}

}  // namespace

void DailyAdReward::ShowRewardMenu() {
    const UserDataManager* saved = mm_.m_UserDataManager;
    if (saved && saved->m_nGift == 1) Show(mm_.m_objPanelRewardMenu, true);
}

void DailyAdReward::ShowRewardAd() {
    AdMob* ads = AdMob::inst;
    if (!ads) {
        eng::Log::Info("ShowRewardAd AdMob.inst null");
        return;
    }
    // Until the client has initialised and an advert has loaded, the menu stays open.
    if (!ads->rewardedAd || !ads->rewardedAd->IsLoaded()) return;
    Show(mm_.m_objPanelRewardMenu, false);
    Show(mm_.m_objPanelMenu, false);
    ads->UserChoseToWatchAd();
}

void DailyAdReward::OnClickRewardBack() { Show(mm_.m_objPanelRewardMenu, false); }

void DailyAdReward::GetDailyAdReward() {
    MainManager* mm = MainManager::inst;
    if (!mm) return;
    Show(mm->m_objPanelRewardMenu, false);
    Show(mm->m_objPanelMenu, false);
    mm->g_nLeftBallCntGold = Saturating::Add(mm->g_nLeftBallCntGold, kGiftGoldBalls);
    UserDataManager* saved = mm->m_UserDataManager;
    // The balls are already added here; without saved data only the marking is left out.
    if (!saved) return;
    // Cleared before the save, so that the day file records the gift as used.
    saved->m_nGift = 0;
    UserDataManager::SaveDayStatic();
    Show(mm->m_objBtnRewardCheckMark, saved->m_nGift == 0);
}

}  // namespace game
