/*
 * Click runs the onClick listeners only while the button is interactable.
 */
#include "engine/components/Button.h"

namespace eng {

void Button::Describe(Fields<Button>&) {}

bool Button::Click() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

}  // namespace eng
