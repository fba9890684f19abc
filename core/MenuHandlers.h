#pragma once
// The handlers of the game's own menu, option and message controls: menu and option
// panels, the volume sliders and the chance vibration switch (saved at once in the
// settings), the share buttons, and the back buttons of the daily bonus board and
// the update message.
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

private:
    MainManager& mm_;
};

}  // namespace game
