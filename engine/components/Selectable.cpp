/*
 * Combines a control's own flag, its object's state and the canvas groups' answer into one test
 * for input.
 */
#include "engine/components/Selectable.h"

#include "engine/components/CanvasGroup.h"

namespace eng {

void Selectable::Describe(Fields<Selectable>& f) { f("interactable", &Selectable::interactable); }

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && !gameObject().isDestroyed() &&
           CanvasGroup::AllowsInteraction(gameObject());
}

}  // namespace eng
