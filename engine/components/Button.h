#pragma once
// A push button. Handlers are added by code; a handler that serves several
// buttons tells them apart by gameObject().instanceId() of the button it was
// bound to.
#include "engine/components/Event.h"
#include "engine/components/Selectable.h"

namespace eng {

class Button : public ComponentOf<Button, Selectable> {
public:
    static constexpr const char* kTypeName = "Button";
    static void Describe(Fields<Button>& f);

    Event<> onClick;

    // A press by the player: calls the listeners when the button takes input now.
    // Returns whether it did.
    bool Click();
};

}  // namespace eng
