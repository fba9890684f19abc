#pragma once
// An on/off switch. Setting the state by code notifies the listeners only when it
// changes.
#include "engine/components/Event.h"
#include "engine/components/Graphic.h"
#include "engine/components/Selectable.h"

namespace eng {

class Toggle : public ComponentOf<Toggle, Selectable> {
public:
    static constexpr const char* kTypeName = "Toggle";
    static void Describe(Fields<Toggle>& f);

    Graphic* graphic = nullptr;  // the check mark, shown while on
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    // A press by the player: flips the state when the toggle takes input now.
    bool Click();

    void OnEnable() override { UpdateGraphic(); }

private:
    void UpdateGraphic();
    bool isOn_ = true;
};

}  // namespace eng
