#include "core/MenuHandlers.h"

#include "core/ShareText.h"
#include "core/StageSequences.h"
#include "data/DailyBonusItem.h"
#include "data/DailyBonusManager.h"
#include "data/UserDataManager.h"
#include "engine/Log.h"
#include "engine/components/Slider.h"
#include "engine/components/Text.h"
#include "presentation/SoundManager.h"
#include "services/WebBrowser.h"

namespace game {

void MenuHandlers::OnChangeSliderVol(bool music) {
    eng::Slider* slider = music ? mm_.m_sliderBGMVol : mm_.m_sliderSEVol;
    if (!slider) return;
    const float volume = slider->value();
    if (SoundManager* sound = mm_.m_SoundManager) {
        if (music) sound->SetBGMVol(volume);
        else sound->SetSEVol(volume);
    }
    if (UserDataManager* saved = mm_.m_UserDataManager) {
        (music ? saved->m_nMasVolBGM : saved->m_nMasVolSE) = volume;
        saved->SaveSettings();
    }
}

void MenuHandlers::ShowVibrationLabel(int32_t vibJPC) {
    eng::Transform* label = mm_.m_btnJPCVibe ? mm_.m_btnJPCVibe->transform().Find("Text") : nullptr;
    eng::Text* text = label ? label->gameObject().GetComponent<eng::Text>() : nullptr;
    if (text) text->text = vibJPC == 1 ? kOn : kOff;
}

void MenuHandlers::OnClickVibJPC() {
    UserDataManager* saved = mm_.m_UserDataManager;
    if (!saved) return;
    saved->m_nVib_JPC = saved->m_nVib_JPC != 0 ? 0 : 1;
    ShowVibrationLabel(saved->m_nVib_JPC);
    saved->SaveSettings();
}

void MenuHandlers::OnTouchTweet(bool jackpot) {
    eng::Log::Info(jackpot ? "OnTouchTweetJPScore" : "OnTouchTweet");
    const std::string text = jackpot ? ShareText::JackpotWin(mm_.JPWinGet) : ShareText::General();
    WebBrowser::OpenURL(ShareText::ShareLink(text));
}

eng::GameObject* MenuHandlers::FirstDailyBonusCheck() const {
    const DailyBonusManager* bonus = mm_.m_DailyBonusManager;
    if (!bonus || bonus->m_ListDailyBonusItem.empty() || !bonus->m_ListDailyBonusItem[0]) return nullptr;
    return bonus->m_ListDailyBonusItem[0]->m_spriteCheck;
}

bool MenuHandlers::DailyBonusCheckShown() const {
    const eng::GameObject* check = FirstDailyBonusCheck();
    return check && check->activeSelf();
}

void MenuHandlers::OnClickDayBonusBack() {
    if (!DailyBonusCheckShown()) return;
    DailyBonusManager* bonus = mm_.m_DailyBonusManager;
    // Once per showing of the board: a second press after it closed grants nothing.
    if (bonus->m_objPanelDailyBonus && !bonus->m_objPanelDailyBonus->activeSelf()) return;
    StageSequences::Show(bonus->m_objPanelDailyBonus, false);
    bonus->GetBonus();
    if (mm_.m_UserDataManager) mm_.m_UserDataManager->SaveDay();
}

}  // namespace game
