#pragma once
// The handlers of the game's own menu, option and message controls: menu and option
// panels, the volume sliders and the chance vibration switch (saved at once in the
// settings), the share buttons, and the back buttons of the daily bonus board and
// the update message; the back key and the quit question.
#include "core/MainManager.h"

namespace game {

class MenuHandlers {
public:
    explicit MenuHandlers(MainManager& mm) : mm_(mm) {}

    static constexpr const char* kOn = "ＯＮ";
    static constexpr const char* kOff = "ＯＦＦ";

    void OnChangeSliderVol(bool music);
    void OnClickVibJPC();
    // Writes "ＯＮ" or "ＯＦＦ" into the vibration button's label for a saved value.
    void ShowVibrationLabel(int32_t vibJPC);
    void OnTouchTweet(bool jackpot);
    void OnClickDayBonusBack();
    // True once the board's first check mark is shown: only then may the bonus be taken.
    bool DailyBonusCheckShown() const;
    // The check mark of the board's first cell, or none.
    eng::GameObject* FirstDailyBonusCheck() const;

    // The back key: the panel on top closes through its own back button; with none
    // open the game asks whether to quit. True when the key was taken.
    bool OnBackKey();
    // The quit question's answer: yes ends the application (saving as it ends).
    void OnClickQuit(bool yes);
    // Everything the player keeps, written now: play data (with what a running
    // payout still owes, as pending blue balls), jackpots, walls, history, settings
    // and the day file.
    void SaveEverything();
    // Balls a chance has won and its payout has not yet released.
    int32_t OwedByRunningPayout() const;

private:
    MainManager& mm_;
};

}  // namespace game
