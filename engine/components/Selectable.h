#pragma once
// Base of the controls the player operates (buttons, toggles, sliders, fields).
#include "engine/Object.h"

namespace eng {

class Selectable : public ComponentOf<Selectable> {
public:
    static constexpr const char* kTypeName = "Selectable";
    static void Describe(Fields<Selectable>& f);

    bool interactable = true;

    // Takes input now: interactable, active and enabled, and not switched off by a
    // canvas group above it.
    bool IsInteractable() const;
};

}  // namespace eng
