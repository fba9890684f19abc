/*
 * Holds the on/off state and mirrors it in the graphic; a click goes through SetIsOn, so the
 * graphic is up to date before the listeners run.
 */
#include "engine/components/Toggle.h"

namespace eng {

void Toggle::Describe(Fields<Toggle>& f) { f("isOn", &Toggle::isOn_)("graphic", &Toggle::graphic); }

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    UpdateGraphic();
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(on);
}

bool Toggle::Click() {
    if (!IsInteractable()) return false;
    SetIsOn(!isOn_);
    return true;
}

void Toggle::UpdateGraphic() {
    if (graphic) graphic->SetEnabled(isOn_);
}

}  // namespace eng
