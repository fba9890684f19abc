/*
 * Turns presses on menu, option and quit controls into calls on the managers that MainManager
 * points to, and stores the changed settings in UserDataManager straight away. A manager or widget
 * pointer that is null makes the step using it do nothing. The back key looks for the topmost
 * panel first and raises the quit question only if there is none. SaveEverything asks
 * OwedByRunningPayout what a payout in progress has still to release, and lends that amount to the
 * pending blue balls while the play data is written.
 */
#include "core/MenuHandlers.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "core/BallEventRules.h"
#include "core/Constants.h"
#include "core/ShareText.h"
#include "core/StageSequences.h"
#include "data/DailyBonusItem.h"
#include "data/DailyBonusManager.h"
#include "data/UserDataManager.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/components/Button.h"
#include "menus/SafeAreaPanel.h"
#include "playfield/BallSource.h"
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
    // Runs whether or not there is a sound manager, so the slider's value is stored even when
    // nothing can play it.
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
    // Any nonzero value becomes 0 and 0 becomes 1, so the label and the saved setting receive just
    // those two values.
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
    // A missing manager, an empty list and a null first cell all give null, which
    // DailyBonusCheckShown reads as not shown, so no bonus can be taken.
    if (!bonus || bonus->m_ListDailyBonusItem.empty() || !bonus->m_ListDailyBonusItem[0]) return nullptr;
    return bonus->m_ListDailyBonusItem[0]->m_spriteCheck;
}

bool MenuHandlers::DailyBonusCheckShown() const {
    const eng::GameObject* check = FirstDailyBonusCheck();
    return check && check->activeSelf();
}

void MenuHandlers::OnClickDayBonusBack() {
    if (!DailyBonusCheckShown()) return;
    // Needs no null test: the check above can pass only when the manager exists.
    DailyBonusManager* bonus = mm_.m_DailyBonusManager;
    // Once per showing of the board: a second press after it closed grants nothing.
    if (bonus->m_objPanelDailyBonus && !bonus->m_objPanelDailyBonus->activeSelf()) return;
    // Hiding the board comes before the grant because its inactive state is what turns away a
    // second press. The day file is written last, after GetBonus has run.
    StageSequences::Show(bonus->m_objPanelDailyBonus, false);
    bonus->GetBonus();
    if (mm_.m_UserDataManager) mm_.m_UserDataManager->SaveDay();
}

// ---- back key and quitting ----------------------------------------------------

namespace {

using GS = MainManager::GAME_STATE;
// Seconds left of a multiply state's wait once its multiplication has been made.
constexpr float kMultiplyAfter = Constants::Value::JPCWinAnimTime - 1.0f;

// The framed panels of the canvas are the ones with a safe-area layout; the one
// drawn last is on top.
eng::GameObject* TopPanel(eng::GameObject* canvas) {
    if (!canvas) return nullptr;
    std::vector<SafeAreaPanel*> panels;
    // Relies on the components arriving in drawing order, so the last one found belongs to the
    // panel on top.
    canvas->GetComponentsInChildren(panels);
    return panels.empty() ? nullptr : &panels.back()->gameObject();
}

eng::Button* BackButtonOf(eng::GameObject& panel) {
    std::vector<eng::Button*> buttons;
    panel.GetComponentsInChildren(buttons);
    // Searches from the end, so with several matching names the last button wins. A name must have
    // both parts, as "BtnBack" has.
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
        const std::string& name = (*it)->gameObject().name();
        if (name.starts_with("Btn") && name.ends_with("Back")) return *it;
    }
    return nullptr;
}

int32_t Unreleased(const std::vector<eng::GameObject*>& sources) {
    // Summed in 64 bits and capped at the end, so several large limits cannot overflow the 32-bit
    // result. Sources with a zero or negative limit add nothing.
    int64_t n = 0;
    for (eng::GameObject* obj : sources)
        if (const BallSource* s = obj ? obj->GetComponent<BallSource>() : nullptr; s && s->genLimit > 0) n += s->genLimit;
    return static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX));
}

}  // namespace

bool MenuHandlers::OnBackKey() {
    eng::GameObject* canvas = mm_.gameObject().scene().Find("Canvas");
    if (eng::GameObject* top = TopPanel(canvas)) {
        // A panel whose back button has not come up yet (the daily bonus board) keeps
        // the key for itself.
        if (eng::Button* back = BackButtonOf(*top)) back->Click();
        return true;
    }
    if (!mm_.m_objPanelQuit) return false;
    StageSequences::Show(mm_.m_objPanelQuit, true);
    return true;
}

void MenuHandlers::OnClickQuit(bool yes) {
    StageSequences::Show(mm_.m_objPanelQuit, false);
    if (yes) eng::Application::Quit();
}

int32_t MenuHandlers::OwedByRunningPayout() const {
    const GS g = mm_.m_nGameState;
    // The win is fixed and not yet released (a Keep's goes to the pending blue balls
    // as its state ends); an animation still owes its colour's multiplication, which
    // a multiply state makes a second into its wait.
    constexpr GS kAnimating[] = {GS::JPC_KEEP_ANIM, GS::JPC_WIN_ANIM, GS::JPC_JP_ANIM, GS::SJPC_SJP_ANIM,
                                 GS::EXJPC_EXJP_ANIM};
    constexpr GS kMultiplying[] = {GS::JPC_KEEP_MULTIPLY, GS::JPC_WIN_MULTIPLY, GS::JPC_JP_MULTIPLY};
    // The sources get their share of the win only on entering DONUT_GEN or SPLASH_PAY, so in these
    // earlier states the whole win is still owed.
    constexpr GS kOnTheWay[] = {GS::GO_DONUT, GS::DONUT_DOWN, GS::GO_SPLASH, GS::SPLASH_DOWN, GS::SPLASH_READY};
    const auto in = [g](const auto& states) { return std::find(std::begin(states), std::end(states), g) != std::end(states); };
    // Held in 64 bits because win * m may exceed 32 bits. With a win of 100 and a multiplier of 3,
    // an animation state owes 300; a multiply state owes 300 until its wait falls to
    // kMultiplyAfter, and from then on g_nJPCWin itself, which already holds the 300. A multiplier
    // below 1 counts as 1.
    const int64_t win = mm_.g_nJPCWin;
    const int64_t m = std::max(1, BallEventRules::Multiplier(mm_.WinBallType));
    int64_t owed = 0;
    if (in(kAnimating)) owed = win * m;
    else if (in(kMultiplying)) owed = mm_.m_nStateChangeWaitCounter > kMultiplyAfter ? win * m : win;
    else if (in(kOnTheWay)) owed = win;
    else if (g >= GS::DONUT_GEN && g <= GS::DONUT_UP) owed = Unreleased(mm_.m_objRobotWinSource) + int64_t{mm_.g_nJPCWinSub};
    else if (g >= GS::SPLASH_PAY && g <= GS::SPLASH_UP) owed = Unreleased(mm_.m_objSplashWinSource);
    // States outside these groups owe 0. The range tests above depend on the declaration order of
    // GAME_STATE, so a state inserted between their ends would be counted too.
    return static_cast<int32_t>(std::clamp<int64_t>(owed, 0, INT32_MAX));
}

void MenuHandlers::SaveEverything() {
    UserDataManager* saved = mm_.m_UserDataManager;
    if (!saved) return;
    const int32_t owed = OwedByRunningPayout();
    const int32_t pendingBlue = mm_.g_nLeftBallCntBlue;
    // With 20 pending and 300 owed, 320 is in place while the play data is saved, and 20 is put
    // back afterwards. Without the restore the running payout would release balls that had also
    // been added to the pending ones.
    mm_.g_nLeftBallCntBlue = static_cast<int32_t>(std::min<int64_t>(int64_t{pendingBlue} + owed, INT32_MAX));
    mm_.SavePlayData();
    mm_.g_nLeftBallCntBlue = pendingBlue;
    saved->SaveWallData();
    saved->SaveSettings();
    saved->SaveDay();
    // The history is written whenever it changes.
}

}  // namespace game
